/*
 * Builds the grid and handles its current-cell moves and mouse input. Grid rows count the header
 * as row 0, so data row r is table row r-1 throughout. m_row, m_col and m_colSel follow the
 * current cell. Programmatic moves set m_moving, which keeps currentChanged from raising
 * RowChange, and they count themselves in m_moves. Selection changes pass through RowLeaveGuard,
 * which may refuse to let the user leave a row. Once m_pressRefused is set during a press,
 * dragging selects nothing until the button is released.
 */
#include "EditGrid.h"

#include "EditGridDelegate.h"
#include "RowLeaveGuard.h"
#include "Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vcat {

namespace {

int ButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    // The bits combine: Shift with Ctrl gives 3, Ctrl with Alt gives 6.
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

EditGrid::EditGrid(QWidget *parent) : QTableWidget(parent)
{
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Data rows start 255 twips high, converted to pixels for this widget, and Fixed keeps the
    // user from resizing them.
    verticalHeader()->setDefaultSectionSize(TwipsToPxY(255, this));
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false); // a header click selects nothing
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new EditGridDelegate(this));
    // setSelectionModel leaves the replaced model alive, so the old one is deleted only after
    // RowLeaveGuard is installed, never while the view still uses it.
    QItemSelectionModel *old = selectionModel();
    setSelectionModel(new RowLeaveGuard(this));
    delete old;
}

// Rows counts the header row as well: three data rows give Rows 4.
int EditGrid::Rows() const { return rowCount() + 1; }

void EditGrid::SetRows(int rows)
{
    // At least the header row stays; SetRows(3) keeps two data rows.
    rows = qMax(1, rows);
    // Read before the resize, because the new-row flag lives on the row's own item and goes away
    // with it; if that row lay at or past the new count, NewRowCancel follows.
    const int newRow = NewRowIndex();
    m_moving = true;
    setRowCount(rows - 1);
    m_moving = false;
    // A current row past the new end moves to the last row; with no data rows left this is
    // SetRow(0).
    if (m_row >= rows)
        SetRow(rows - 1);
    if (newRow >= rows)
        emit NewRowCancel();
}

int EditGrid::Cols() const { return columnCount(); }

void EditGrid::SetCols(int cols)
{
    setColumnCount(cols);
    // Header cells start empty rather than numbered.
    for (int c = 0; c < cols; ++c) {
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    }
}

void EditGrid::SetRow(int row)
{
    if (row < 0 || row >= Rows())
        return;
    m_row = row;
    // The header row has no cell to be current, so the current index is cleared and m_col is left
    // as it was; m_moves still counts the move.
    if (row == 0) {
        ++m_moves;
        m_moving = true;
        selectionModel()->clearCurrentIndex();
        m_moving = false;
        return;
    }
    MoveCurrent(m_row, m_col);
}

void EditGrid::SetCol(int col)
{
    if (col < 0 || col >= Cols())
        return;
    m_col = col;
    m_colSel = col;
    // With the header row current, only the column fields change and nothing is selected.
    if (m_row > 0)
        MoveCurrent(m_row, m_col);
}

void EditGrid::SetColSel(int col)
{
    m_colSel = col;
    if (m_row < 1)
        return;
    // The span runs from Col to col on whichever side col lies: with Col 2, col 5 selects columns
    // 2 to 5, and col 0 selects 0 to 2.
    const QModelIndex from = model()->index(m_row - 1, qMin(m_col, col));
    const QModelIndex to = model()->index(m_row - 1, qMax(m_col, col));
    selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
}

void EditGrid::MoveCurrent(int row, int col)
{
    ++m_moves;
    m_moving = true;
    selectionModel()->setCurrentIndex(model()->index(row - 1, col),
                                      QItemSelectionModel::ClearAndSelect);
    m_moving = false;
    // The fields are set again after the call, so they hold row and col even when currentChanged
    // returns early on an invalid index.
    m_row = row;
    m_col = col;
    m_colSel = col;
}

int EditGrid::EditState() const { return state() == QAbstractItemView::EditingState ? 1 : 0; }

void EditGrid::SetFocus() { setFocus(Qt::OtherFocusReason); }

void EditGrid::SetColumnInput(int col, int maxLength, int kind, int option)
{
    // editable is always true here; a column never given an input reads as the default
    // ColumnInput, whose editable is false.
    m_input.insert(col, ColumnInput{maxLength, kind, option, true});
}

void EditGrid::mousePressEvent(QMouseEvent *event)
{
    // Each press starts unrefused; m_inPress tells code reached from the base handler, such as the
    // selection guard, that a mouse press is under way.
    m_pressRefused = false;
    m_inPress = true;
    QTableWidget::mousePressEvent(event);
    m_inPress = false;
}

// A press that was kept from leaving its row selects nothing while the button is held.
void EditGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressRefused)
        return;
    QTableWidget::mouseMoveEvent(event);
}

// A double click opens an editor only in the current row: on another row it is a press,
// which has to pass the row's commit first.
void EditGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // at.row() + 1 puts the view row into grid numbering; a double click on empty space goes to
    // the base handler.
    if (at.isValid() && at.row() + 1 != m_row) {
        mousePressEvent(event);
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

void EditGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    // Cleared only after the base release, so a refused press selects nothing up to and including
    // its release.
    m_pressRefused = false;
    // The position is mapped from the viewport to the top-level window, as MouseUp promises.
    const QPoint at = viewport()->mapTo(window(), event->position().toPoint());
    emit MouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()), at.x(), at.y());
}

void EditGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableWidget::currentChanged(current, previous);
    if (!current.isValid())
        return;
    // Compared before m_row is overwritten: moving from row 3 column 1 to row 3 column 2 raises
    // only CellChange.
    const bool rowChanged = current.row() + 1 != m_row;
    m_row = current.row() + 1;
    m_col = current.column();
    m_colSel = m_col;
    // A programmatic move raises no RowChange, but CellChange is raised for every valid current
    // cell.
    if (rowChanged && !m_moving)
        emit RowChange();
    emit CellChange(m_row, m_col);
}

} // namespace vcat
