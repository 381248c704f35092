#pragma once

#include "GridList.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTableWidget>

namespace vcat {

// How a column's cells are edited (SetColumnInput).
namespace GridInput {
inline constexpr int PlainText = 0;
inline constexpr int Reference = 1;   // text with a button that raises ReferenceClick
inline constexpr int PickList = 4;    // items come from FillList
} // namespace GridInput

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
    void RemoveItem(int row);
    // Opens the new entry row at the end and makes it current; numbers is kept for the caller.
    void AddNewRow(const QString &rowText, const QList<int> &numbers);
    // Index of the open new entry row, 0 when none is open.
    int NewRowIndex() const;
    void SetColumnInput(int col, int maxLength, int kind, int option = 0);
    ColumnInput ColumnInputOf(int col) const { return m_input.value(col); }
    void SetAccentColor(const QColor &color) { m_accent = color; }
    QColor AccentColor() const { return m_accent; }
    void SetFocus();

    // Whether the row was changed by a cell edit since it was last left.
    bool RowEdited(int row) const;

signals:
    // A character key on the grid; set *keyCode to 0 to drop it.
    void KeyPress(int *keyCode);
    // The cell already holds the new text; *text is what it keeps. *result starts at -1;
    // 0 puts the cell's previous text back.
    void AfterCellEdit(QString *text, int *result, int row, int col);
    // Raised before the user leaves an edited row or the new entry row. *cancel 1 keeps the
    // user on the row with the cell of *focusCol current.
    void BeforeRowLeave(int *cancel, int row, int *focusCol);
    void NewRowCancel();
    void FillList(int row, int col, GridList *list);
    void ReferenceClick(QString *text, int row, int col);
    // button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x, y in the
    // coordinates of the grid's top-level window.
    void MouseUp(int button, int shift, int x, int y);
    // The user moved to another row.
    void RowChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class EditGridDelegate;
    friend class RowLeaveGuard;

    QTableWidgetItem *CellItem(int row, int col);
    void ApplyColumnAlignment(QTableWidgetItem *item, int col) const;
    void FillRow(int row, const QString &rowText);
    void MoveCurrent(int row, int col);
    void MarkRow(int row, int role, bool on);
    bool RowFlag(int row, int role) const;
    // Called by the delegate when an editor commits; gives the text the cell keeps.
    void CommitCellEdit(int row, int col, const QString &typed);
    // Called by the delegate when the reference button is pressed; gives the new text.
    QString ReferenceButton(int row, int col, const QString &typed);
    // Called by the selection guard; false keeps the user on the row.
    bool AllowRowLeave(int fromRow, int toRow);
    // Commits an open cell editor so that a row is judged with what was typed.
    void FinishOpenEdit();

    // Row state, kept on the row's column-0 cell so that it moves with the row.
    static constexpr int EditedRole = Qt::UserRole + 1;
    static constexpr int NewRowRole = Qt::UserRole + 2;

    int m_row = 0;
    int m_col = 0;
    int m_colSel = 0;
    int m_highLight = 1;
    bool m_moving = false;       // a programmatic move: no events
    QColor m_accent;
    QHash<int, int> m_colAlignment;
    QHash<int, ColumnInput> m_input;
};

} // namespace vcat
