/*
 * Keeps the grid's cell texts, sizes, alignment and per-row state. Data cells are items that
 * CellItem creates on demand, giving each new one its column's alignment and tooltip; readers use
 * item() directly, so reading never adds items. Sizes convert between twips and pixels, and a
 * width of 0 hides a column. The edited flag, new-row flag and saved texts live in data roles of
 * each row's column-0 item, so they move and vanish with the row. KeepSavedTexts has to run before
 * a row's first change so that SavedText and RevertRow have its earlier texts to give.
 */
#include "EditGrid.h"

#include "GridAlignment.h"
#include "Twips.h"

#include <QApplication>
#include <QHeaderView>

namespace vcat {

QTableWidgetItem *EditGrid::CellItem(int row, int col)
{
    // Grid row 1 is table row 0; a missing item is made here with the column's alignment and
    // tooltip already set.
    QTableWidgetItem *cell = item(row - 1, col);
    if (!cell) {
        cell = new QTableWidgetItem(QString());
        ApplyColumnAlignment(cell, col);
        if (m_columnTip.contains(col))
            cell->setToolTip(m_columnTip.value(col));
        setItem(row - 1, col, cell);
    }
    return cell;
}

void EditGrid::ApplyColumnAlignment(QTableWidgetItem *cell, int col) const
{
    // A column with no alignment set leaves the item with its default alignment.
    if (m_colAlignment.contains(col))
        cell->setTextAlignment(GridAlignmentToQt(m_colAlignment.value(col)));
}

void EditGrid::SetColumnToolTip(int col, const QString &text)
{
    m_columnTip.insert(col, text);
    if (!horizontalHeaderItem(col))
        setHorizontalHeaderItem(col, new QTableWidgetItem);
    horizontalHeaderItem(col)->setToolTip(text);
    // Only cells that already have items get the tip here; cells made later get it from CellItem.
    for (int r = 0; r < rowCount(); ++r) {
        if (QTableWidgetItem *cell = item(r, col))
            cell->setToolTip(text);
    }
}

QString EditGrid::TextMatrix(int row, int col) const
{
    // Row 0 reads the header item; a cell never written reads as an empty string.
    if (row == 0) {
        const QTableWidgetItem *header = horizontalHeaderItem(col);
        return header ? header->text() : QString();
    }
    const QTableWidgetItem *cell = item(row - 1, col);
    return cell ? cell->text() : QString();
}

void EditGrid::SetTextMatrix(int row, int col, const QString &text)
{
    // A row or column out of range is ignored without notice.
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return;
    if (row == 0) {
        if (!horizontalHeaderItem(col))
            setHorizontalHeaderItem(col, new QTableWidgetItem);
        horizontalHeaderItem(col)->setText(text);
        return;
    }
    CellItem(row, col)->setText(text);
}

int EditGrid::ColWidth(int col) const
{
    // A hidden column reports 0, matching SetColWidth, where 0 or less hides it.
    return isColumnHidden(col) ? 0 : PxToTwipsX(columnWidth(col), this);
}

void EditGrid::SetColWidth(int col, int twips)
{
    // A width of 0 or less only hides the column; its pixel width is not touched.
    setColumnHidden(col, twips <= 0);
    if (twips > 0)
        setColumnWidth(col, TwipsToPxX(twips, this));
}

int EditGrid::RowHeight(int row) const
{
    // Row 0 is the horizontal header, so its height is the header's.
    if (row == 0)
        return PxToTwipsY(horizontalHeader()->height(), this);
    return PxToTwipsY(rowHeight(row - 1), this);
}

void EditGrid::SetRowHeight(int row, int twips)
{
    const int px = TwipsToPxY(twips, this);
    // setFixedHeight holds the header at that height; a data row past the end is ignored.
    if (row == 0)
        horizontalHeader()->setFixedHeight(px);
    else if (row < Rows())
        setRowHeight(row - 1, px);
}

void EditGrid::SetColAlignment(int col, int alignment)
{
    m_colAlignment.insert(col, alignment);
    for (int r = 0; r < rowCount(); ++r) {
        if (QTableWidgetItem *cell = item(r, col))
            ApplyColumnAlignment(cell, col);
    }
}

int EditGrid::CellAlignment() const
{
    const QTableWidgetItem *cell = m_row == 0 ? horizontalHeaderItem(m_col) : item(m_row - 1, m_col);
    // A cell with no item reports 9, the same default that ColAlignment gives.
    return cell ? QtToGridAlignment(Qt::Alignment(cell->textAlignment())) : 9;
}

void EditGrid::SetCellAlignment(int alignment)
{
    QTableWidgetItem *cell = nullptr;
    // The header cell gets an item if it has none, so the alignment always has somewhere to go.
    if (m_row == 0) {
        if (!horizontalHeaderItem(m_col))
            setHorizontalHeaderItem(m_col, new QTableWidgetItem);
        cell = horizontalHeaderItem(m_col);
    } else {
        cell = CellItem(m_row, m_col);
    }
    cell->setTextAlignment(GridAlignmentToQt(alignment));
}

void EditGrid::SetHighLight(int highLight)
{
    m_highLight = highLight;
    QPalette p = palette();
    const QPalette system = QApplication::palette(this);
    // With highlight off, the selection takes the base and text colours and looks unselected; with
    // it on, the application palette's highlight colours come back.
    p.setColor(QPalette::Highlight, highLight ? system.color(QPalette::Highlight) : p.color(QPalette::Base));
    p.setColor(QPalette::HighlightedText,
               highLight ? system.color(QPalette::HighlightedText) : p.color(QPalette::Text));
    setPalette(p);
}

void EditGrid::SetRowPosition(int row, int newIndex)
{
    if (row < 1 || row >= Rows() || newIndex < 1 || newIndex >= Rows() || row == newIndex)
        return;
    const int height = rowHeight(row - 1);
    const int currentRow = m_row;
    const int currentCol = m_col;
    // The items are taken out before removeRow so they outlive it and go into the inserted row;
    // the flags on the column-0 item travel with them. Moving row 2 to 4 shifts rows 3 and 4 up to
    // 2 and 3.
    QList<QTableWidgetItem *> cells;
    for (int c = 0; c < Cols(); ++c)
        cells.append(takeItem(row - 1, c));
    m_moving = true;
    removeRow(row - 1);
    insertRow(newIndex - 1);
    for (int c = 0; c < Cols(); ++c) {
        if (cells.at(c))
            setItem(newIndex - 1, c, cells.at(c));
    }
    // The row's pixel height is carried across, since the inserted row starts at the default
    // height.
    setRowHeight(newIndex - 1, height);
    m_moving = false;
    // Row keeps its index; the caller follows the moved row if it wants to.
    if (currentRow > 0)
        MoveCurrent(currentRow, currentCol);
}

void EditGrid::FillRow(int row, const QStringList &cells)
{
    // A missing text leaves its cell empty, and texts beyond Cols are dropped.
    for (int c = 0; c < Cols(); ++c)
        CellItem(row, c)->setText(cells.value(c));
}

void EditGrid::AddItem(const QString &rowText)
{
    // Splitting on TAB means a TAB inside a text starts the next cell; AddRow keeps such texts
    // whole.
    AddRow(rowText.split(QLatin1Char('\t')));
}

void EditGrid::AddRow(const QStringList &cells)
{
    // m_moving keeps the insert from raising RowChange.
    m_moving = true;
    insertRow(rowCount());
    m_moving = false;
    FillRow(Rows() - 1, cells);
}

void EditGrid::RemoveItem(int row)
{
    if (row < 1 || row >= Rows())
        return;
    // Read before removal, since the flag is stored on the row's own item.
    const bool wasNew = RowFlag(row, NewRowRole);
    const int currentRow = m_row;
    m_moving = true;
    removeRow(row - 1);
    m_moving = false;
    // The index is kept but clamped to the new last row: removing row 5 of five data rows while on
    // it moves to row 4; with no data rows left it is 0 and nothing is selected.
    m_row = qMin(currentRow, Rows() - 1);
    if (m_row > 0)
        MoveCurrent(m_row, m_col);
    if (wasNew)
        emit NewRowCancel();
}

void EditGrid::AddNewRow(const QString &rowText, const QList<int> &numbers)
{
    Q_UNUSED(numbers)
    AddItem(rowText);
    const int row = Rows() - 1;
    MarkRow(row, NewRowRole, true);
    // The new entry row opens on column 1, not column 0.
    MoveCurrent(row, 1);
    SetFocus();
}

int EditGrid::NewRowIndex() const
{
    // The first flagged row found is returned, and 0 when none is flagged.
    for (int r = 1; r < Rows(); ++r) {
        if (RowFlag(r, NewRowRole))
            return r;
    }
    return 0;
}

bool EditGrid::RowEdited(int row) const { return RowFlag(row, EditedRole); }

void EditGrid::KeepSavedTexts(int row)
{
    // An edited row keeps the texts saved before its first change, so later edits still revert to
    // what the row held when it was last left.
    if (row < 1 || row >= Rows() || RowEdited(row))
        return;
    QStringList texts;
    for (int c = 0; c < Cols(); ++c)
        texts << TextMatrix(row, c);
    CellItem(row, 0)->setData(SavedRole, texts);
}

QString EditGrid::SavedText(int row, int col) const
{
    const QTableWidgetItem *cell = row >= 1 ? item(row - 1, 0) : nullptr;
    // An untouched row, or one with no saved list, answers with its current text.
    if (!RowEdited(row) || !cell || !cell->data(SavedRole).isValid())
        return TextMatrix(row, col);
    return cell->data(SavedRole).toStringList().value(col);
}

void EditGrid::PutRowTexts(int row, const QStringList &cells)
{
    if (row < 1 || row >= Rows())
        return;
    KeepSavedTexts(row);
    // Column 0 is never written here, and texts beyond Cols are ignored.
    for (int c = 1; c < Cols() && c < cells.size(); ++c)
        CellItem(row, c)->setText(cells.at(c));
    MarkRow(row, EditedRole, true);
}

void EditGrid::RevertRow(int row)
{
    if (row < 1 || row >= Rows() || !RowEdited(row))
        return;
    // RowEdited being true means the column-0 item exists; with no saved list the texts are empty,
    // and only the edited flag is cleared.
    const QStringList texts = item(row - 1, 0)->data(SavedRole).toStringList();
    for (int c = 0; c < Cols() && c < texts.size(); ++c)
        CellItem(row, c)->setText(texts.at(c));
    MarkRow(row, EditedRole, false);
}

void EditGrid::MarkRow(int row, int role, bool on)
{
    // Rows out of range, the header row 0 among them, are ignored; setting a flag creates the
    // column-0 item if needed.
    if (row >= 1 && row < Rows())
        CellItem(row, 0)->setData(role, on);
}

bool EditGrid::RowFlag(int row, int role) const
{
    // A row without a column-0 item has no flags set.
    const QTableWidgetItem *cell = row >= 1 ? item(row - 1, 0) : nullptr;
    return cell && cell->data(role).toBool();
}

} // namespace vcat
