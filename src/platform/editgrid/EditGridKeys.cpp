#include "EditGrid.h"

#include <QComboBox>
#include <QKeyEvent>

namespace vcat {

// Keyboard entry: typing starts an edit (the view's AnyKeyPressed), Enter and Tab move on,
// Shift+Tab back, Esc abandons, Space, F4 or Alt+Down opens a pick list, Ctrl+Enter opens the
// reference of a reference cell, F2 edits the cell in place.
void EditGrid::keyPressEvent(QKeyEvent *event)
{
    // A key the open editor let through is the view's business, not an entry key.
    if (state() == EditingState && !hasFocus()) {
        ViewKey(event);
        return;
    }
    if (!event->text().isEmpty()) {
        int keyCode = event->text().at(0).unicode();
        emit KeyPress(&keyCode);
        if (keyCode == 0) {
            event->accept();
            return;
        }
    }
    if (HandleEntryKey(event)) {
        event->accept();
        return;
    }
    // A whole row selected through the hidden id column leaves the view no cell to move up or
    // down from: the move starts at the row's first visible cell instead.
    const int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        && m_row >= 1 && isColumnHidden(m_col)) {
        for (int c = 0; c < Cols(); ++c) {
            if (!isColumnHidden(c)) {
                MoveCurrent(m_row, c);
                break;
            }
        }
    }
    ViewKey(event);
}

// The view moves and selects for the key; a move refused by the row's commit selects nothing,
// so the highlight stays on the cell where the user was kept.
void EditGrid::ViewKey(QKeyEvent *event)
{
    const bool outer = !m_inKey;
    if (outer) {
        m_inKey = true;
        m_keyRefused = false;
    }
    QTableWidget::keyPressEvent(event);
    if (outer)
        m_inKey = false;
}

bool EditGrid::HandleEntryKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const ColumnInput input = m_input.value(m_col);
    switch (event->key()) {
    case Qt::Key_Escape: {
        // Esc gives up the row's edits and never reaches the window: the new entry row goes,
        // typed in or not; a stored row gets back its texts as it was last left.
        const int newRow = NewRowIndex();
        if (newRow != 0 && newRow == m_row)
            RemoveItem(newRow);
        else if (m_row >= 1 && RowEdited(m_row))
            RevertRow(m_row);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::ControlModifier) {
            if (input.editable && input.kind == GridInput::Reference)
                ReferenceKey();
            return true;
        }
        MoveOn(1);
        return true;
    case Qt::Key_Tab:
        MoveOn(1);
        return true;
    case Qt::Key_Backtab:
        MoveOn(-1);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Down:
    case Qt::Key_F4:
        if (!input.editable || input.kind != GridInput::PickList)
            return false;
        if ((event->key() == Qt::Key_Space && mods == Qt::NoModifier)
            || (event->key() == Qt::Key_F4 && mods == Qt::NoModifier)
            || (event->key() == Qt::Key_Down && mods == Qt::AltModifier)) {
            OpenPickList();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool EditGrid::IsEditableColumn(int col) const
{
    return !isColumnHidden(col) && m_input.value(col).editable;
}

void EditGrid::MoveOn(int step)
{
    if (m_row < 1)
        return;
    QList<int> cols;
    for (int c = 0; c < Cols(); ++c) {
        if (IsEditableColumn(c))
            cols.append(c);
    }
    if (cols.isEmpty())
        return;
    int row = m_row;
    int col = -1;
    if (step > 0) {
        for (int c : cols) {
            if (c > m_col) {
                col = c;
                break;
            }
        }
        if (col < 0) {
            // Past the last cell of the last row there is nowhere to go: the row is handed
            // over as if it were left.
            if (row + 1 >= Rows()) {
                CommitCurrentRow();
                return;
            }
            ++row;
            col = cols.first();
        }
    } else {
        for (auto it = cols.crbegin(); it != cols.crend(); ++it) {
            if (*it < m_col) {
                col = *it;
                break;
            }
        }
        if (col < 0) {
            if (row - 1 < 1)
                return;
            --row;
            col = cols.last();
        }
    }
    // A user's move: leaving the row passes BeforeRowLeave.
    selectionModel()->setCurrentIndex(model()->index(row - 1, col), QItemSelectionModel::ClearAndSelect);
}

void EditGrid::OpenPickList()
{
    edit(currentIndex());
    if (auto *combo = qobject_cast<QComboBox *>(OpenEditor()))
        combo->showPopup();
}

void EditGrid::ReferenceKey()
{
    if (m_row < 1)
        return;
    ReferenceButton(m_row, m_col, TextMatrix(m_row, m_col));
}

} // namespace vcat
