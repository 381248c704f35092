#include "EditGrid.h"

#include "CellText.h"

namespace vcat {

void EditGrid::EditorOpened(QWidget *editor, const QModelIndex &index)
{
    m_editor = editor;
    m_editorIndex = index;
}

QWidget *EditGrid::OpenEditor() const
{
    if (!m_editor || !m_editorIndex.isValid() || indexWidget(m_editorIndex) != m_editor)
        return nullptr;
    return m_editor;
}

void EditGrid::KeepTypedText(QWidget *editor, int row, int col, const QString &typed)
{
    m_pending = {editor, row, col, typed};
}

void EditGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter, Tab and Shift+Tab come from the delegate; the view's own closes (its current
    // cell moved under an open editor) never move on.
    const bool fromDelegate = sender() == itemDelegate();
    const bool committed = m_pending.editor == editor;
    const PendingCommit pending = m_pending;
    m_pending = {};
    if (editor == m_editor)
        m_editor = nullptr;
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!committed || !CommitCellEdit(pending.row, pending.col, pending.text) || !fromDelegate)
        return;
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::SubmitModelCache)
        MoveOn(1);
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        MoveOn(-1);
}

bool EditGrid::CommitCellEdit(int row, int col, const QString &typed)
{
    const QString old = CellItem(row, col)->text();
    // An edit that changed nothing leaves the cell alone, control characters and all: there is
    // nothing to judge and nothing to rewrite.
    if (typed == old)
        return true;
    KeepSavedTexts(row);
    const QString clean = WithoutControlCharacters(typed);
    CellItem(row, col)->setText(clean);
    QString text = clean;
    int result = -1;
    const int moves = m_moves;
    m_beforeEdit = old;
    emit AfterCellEdit(&text, &result, row, col);
    m_beforeEdit.clear();
    const bool moved = m_moves != moves;
    if (moved)
        NoteHandlerMove();
    if (row >= Rows())
        return false; // the handler removed the row
    if (m_escapeQueued) {
        // The escape the handler queued abandons this very edit.
        m_escapeQueued = false;
        CellItem(row, col)->setText(old);
        return false;
    }
    CellItem(row, col)->setText(result == 0 || text == old ? old : WithoutControlCharacters(text));
    if (CellItem(row, col)->text() != old)
        MarkRow(row, EditedRole, true);
    // A refusal keeps the cell current, so the user can put it right.
    return result < 0 && !moved;
}

QString EditGrid::ReferenceButton(int row, int col, const QString &typed)
{
    KeepSavedTexts(row);
    QTableWidgetItem *item = CellItem(row, col);
    const QString old = item->text();
    item->setText(WithoutControlCharacters(typed));
    QString text = item->text();
    emit ReferenceClick(&text, row, col);
    if (row >= Rows())
        return text;
    text = WithoutControlCharacters(text);
    CellItem(row, col)->setText(text);
    if (text != old)
        MarkRow(row, EditedRole, true);
    return text;
}

// The handler's move stands against the gesture that is still being delivered (the click
// whose focus change ended the edit); it is forgotten once control is back in the loop.
void EditGrid::NoteHandlerMove()
{
    m_handlerMoved = true;
    QMetaObject::invokeMethod(this, [this] { m_handlerMoved = false; }, Qt::QueuedConnection);
}

bool EditGrid::AllowRowLeave(int fromRow, int toRow)
{
    if (fromRow == toRow || fromRow < 1 || fromRow >= Rows())
        return true;
    if (!RowEdited(fromRow) && !RowFlag(fromRow, NewRowRole))
        return true;
    int cancel = RowLeave::Saved;
    int focusCol = m_col;
    emit BeforeRowLeave(&cancel, fromRow, &focusCol);
    if (fromRow >= Rows())
        return true;
    if (cancel == RowLeave::Stay) {
        MoveCurrent(fromRow, focusCol);
        return false;
    }
    // Only a row that was handed over forgets its edits; a failed save stays pending.
    if (cancel == RowLeave::Saved) {
        MarkRow(fromRow, EditedRole, false);
        MarkRow(fromRow, NewRowRole, false);
    }
    return true;
}

void EditGrid::FinishOpenEdit()
{
    if (QWidget *editor = OpenEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool EditGrid::CommitCurrentRow()
{
    const int moves = m_moves;
    FinishOpenEdit();
    if (m_moves != moves)
        return false;
    return AllowRowLeave(m_row, 0);
}

void EditGrid::QueueEscape()
{
    m_escapeQueued = true;
    QMetaObject::invokeMethod(this, [this] { ApplyQueuedEscape(); }, Qt::QueuedConnection);
}

void EditGrid::ApplyQueuedEscape()
{
    if (!m_escapeQueued)
        return;
    m_escapeQueued = false;
    if (QWidget *editor = OpenEditor()) {
        m_pending = {};
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

} // namespace vcat
