#pragma once

#include "GridList.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTableWidget>

namespace vcat {

// How a column's cells are edited (SetColumnInput).
namespace GridInput {
inline constexpr int PlainText = 0;
inline constexpr int Reference = 1;   // text with a button that raises ReferenceClick
inline constexpr int PickList = 4;    // items come from FillList
} // namespace GridInput

// What a BeforeRowLeave handler answers in *cancel.
namespace RowLeave {
inline constexpr int Saved = 0;    // the row was handed over: an ordinary row from now on
inline constexpr int Stay = 1;     // keep the user on the row, the cell of *focusCol current
inline constexpr int Unsaved = 2;  // let the user go; the row keeps its edits and, if it is the
                                   // new entry row, stays the new entry row
} // namespace RowLeave

struct ColumnInput {
    int maxLength = 0;   // characters; 0 = no limit
    int kind = GridInput::PlainText;
    int option = 0;
    bool editable = false;
};

// The editable grid. Row 0 is the header row (the horizontal header); data rows are 1..Rows-1.
// Columns keep their indices; a column whose width is 0 is hidden. Widths and heights are in
// twips. Events are signals whose by-reference arguments are pointers: a handler connected
// directly may change them before the grid goes on.
class EditGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit EditGrid(QWidget *parent = nullptr);

    int Rows() const;
    void SetRows(int rows);          // 1 removes every data row
    int Cols() const;
    void SetCols(int cols);
    int Row() const { return m_row; }
    void SetRow(int row);
    int Col() const { return m_col; }
    void SetCol(int col);
    int ColSel() const { return m_colSel; }
    void SetColSel(int col);         // selects Col..col of the current row

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void SetText(const QString &text) { SetTextMatrix(m_row, m_col, text); }

    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    int ColAlignment(int col) const { return m_colAlignment.value(col, 9); }
    void SetColAlignment(int col, int alignment);
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    int HighLight() const { return m_highLight; }
    void SetHighLight(int highLight);
    // Moves row to index newIndex; the rows in between shift by one.
    void SetRowPosition(int row, int newIndex);
    int EditState() const;

    void AddItem(const QString &rowText);
    // Appends one data row with each cell's text as given: a TAB or line break inside a text
    // stays in its cell.
    void AddRow(const QStringList &cells);
    void RemoveItem(int row);
    // Opens the new entry row at the end and makes it current; numbers is kept for the caller.
    void AddNewRow(const QString &rowText, const QList<int> &numbers);
    // Index of the open new entry row, 0 when none is open.
    int NewRowIndex() const;
    void SetColumnInput(int col, int maxLength, int kind, int option = 0);
    ColumnInput ColumnInputOf(int col) const { return m_input.value(col); }
    // A column's tooltip, on its header and each of its cells (what a key opens there, say).
    void SetColumnToolTip(int col, const QString &text);
    QString ColumnToolTip(int col) const { return m_columnTip.value(col); }
    void SetAccentColor(const QColor &color) { m_accent = color; }
    QColor AccentColor() const { return m_accent; }
    void SetFocus();

    // Whether the row was changed by a cell edit since it was last left.
    bool RowEdited(int row) const;
    // The cell's text as the row held it when it was last left (loaded or handed over): what
    // Esc on the row puts back.
    QString SavedText(int row, int col) const;
    // Puts back the row's texts as it was last left and forgets its edits.
    void RevertRow(int row);
    // Puts texts into the row's cells from column 1 on, as edits would: the row is then edited
    // (BeforeRowLeave comes when it is left) and Esc gives back what it held.
    void PutRowTexts(int row, const QStringList &cells);
    // While AfterCellEdit runs: the cell's text before this edit.
    QString TextBeforeEdit() const { return m_beforeEdit; }

    // Once the running handler has returned, abandons the cell edit that is open (or the
    // commit in progress) and nothing else: unlike the Esc key it never removes the new
    // entry row.
    void QueueEscape();
    // Commits an open cell editor and, when the current row holds edits or is the new entry
    // row, raises BeforeRowLeave for it as if the user left it. False: the row was refused
    // (the user stays on it) or a handler moved elsewhere.
    bool CommitCurrentRow();

signals:
    // A key with a character (Enter and Esc included) pressed on the grid, not in an open
    // editor; set *keyCode to 0 to drop it: it then starts no edit and moves nothing.
    void KeyPress(int *keyCode);
    // Raised once the editor has closed on a text that differs from the cell's (an edit that
    // changed nothing raises nothing); the cell already holds the new text and keeps
    // whatever *text says. *result starts at -1; 0 puts the cell's previous text back; 0 or 1
    // keeps the cell current instead of moving on.
    void AfterCellEdit(QString *text, int *result, int row, int col);
    // Raised before the user leaves a row that holds edits or is the new entry row (never
    // for an untouched row, nor for programmatic moves). *cancel: see RowLeave.
    void BeforeRowLeave(int *cancel, int row, int *focusCol);
    // The new entry row went away unsaved: Esc on it, RemoveItem, Rows 1.
    void NewRowCancel();
    void FillList(int row, int col, GridList *list);
    void ReferenceClick(QString *text, int row, int col);
    // button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x, y in the
    // coordinates of the grid's top-level window.
    void MouseUp(int button, int shift, int x, int y);
    // The user moved to another row.
    void RowChange();
    // The current cell changed, by the user or by the program.
    void CellChange(int row, int col);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // A finished edit is judged (AfterCellEdit) only once its editor is gone, so that a
    // handler may move the current cell without the view committing the editor again.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class EditGridDelegate;
    friend class RowLeaveGuard;

    QTableWidgetItem *CellItem(int row, int col);
    void ApplyColumnAlignment(QTableWidgetItem *item, int col) const;
    void FillRow(int row, const QStringList &cells);
    void MoveCurrent(int row, int col);
    // Tab, Enter: the next editable cell, from the last column on to the next row; -1 back.
    void MoveOn(int step);
    bool IsEditableColumn(int col) const;
    // Keys of the keyboard entry that the view does not know; true when handled.
    bool HandleEntryKey(QKeyEvent *event);
    void ViewKey(QKeyEvent *event);
    void OpenPickList();
    void ReferenceKey();
    void ApplyQueuedEscape();
    void NoteHandlerMove();
    void MarkRow(int row, int role, bool on);
    bool RowFlag(int row, int role) const;
    // Called by the delegate when an editor commits: the text waits for closeEditor.
    void KeepTypedText(QWidget *editor, int row, int col, const QString &typed);
    void EditorOpened(QWidget *editor, const QModelIndex &index);
    // The open cell editor, null when none is open.
    QWidget *OpenEditor() const;
    // Raises AfterCellEdit; false when the handler refused, moved or abandoned the edit.
    bool CommitCellEdit(int row, int col, const QString &typed);
    // Called by the delegate when the reference button is pressed; gives the new text.
    QString ReferenceButton(int row, int col, const QString &typed);
    // Called by the selection guard; false keeps the user on the row.
    bool AllowRowLeave(int fromRow, int toRow);
    // Commits an open cell editor so that a row is judged with what was typed.
    void FinishOpenEdit();

    // Row state, kept on the row's column-0 cell so that it moves with the row.
    static constexpr int EditedRole = Qt::UserRole + 1;
    static constexpr int NewRowRole = Qt::UserRole + 2;
    static constexpr int SavedRole = Qt::UserRole + 3;   // the row's texts as last left
    // Before the first change of a row: its texts as they stand, for Esc.
    void KeepSavedTexts(int row);

    int m_row = 0;
    int m_col = 0;
    int m_colSel = 0;
    int m_highLight = 1;
    bool m_moving = false;       // a programmatic move: no events
    int m_moves = 0;             // programmatic moves so far, to see a handler's own move
    bool m_handlerMoved = false; // a handler moved while the user's gesture is still running
    bool m_pressRefused = false; // the current mouse press may not select or move
    bool m_escapeQueued = false;
    bool m_inPress = false;
    bool m_inKey = false;        // a key is being handled by the view
    bool m_keyRefused = false;   // that key's move was refused: it may select nothing either
    QString m_beforeEdit;
    QPointer<QWidget> m_editor;  // the cell editor last opened
    QPersistentModelIndex m_editorIndex;
    struct PendingCommit {
        QPointer<QWidget> editor;
        int row = 0;
        int col = 0;
        QString text;
    } m_pending;
    QColor m_accent;
    QHash<int, QString> m_columnTip;
    QHash<int, int> m_colAlignment;
    QHash<int, ColumnInput> m_input;
};

} // namespace vcat
