/*
 * A table view whose cells and twip layout live in a PrintTable inside a private model. Every
 * setter writes the table first. Only when the model is attached to the view does a setter convert
 * twips to pixels or resize the view. The model is attached by showEvent through ShowModel.
 * Resizes reset the model, which drops the view's sizes, so ApplySizes runs again after each one.
 */
#include "PrintGrid.h"

#include "GridAlignment.h"
#include "PrintTable.h"
#include "Twips.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace vcat {

// Reads straight from its table; the grid is flat, so counts under any valid parent are 0.
class PrintGridModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : table.Rows(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : table.Cols(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return table.RowCells(index.row()).value(index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(GridAlignmentToQt(table.ColAlignment(index.column())));
        return {};
    }

    // A reset rather than insert or remove signals, since rows and columns may both change in one
    // call.
    void Resize(int newRows, int newCols)
    {
        beginResetModel();
        table.SetCols(newCols);
        table.SetRows(newRows);
        endResetModel();
    }

    void Append(const QStringList &cells)
    {
        // The new row's index is the current count, announced before AddItem pushes the row, as Qt
        // requires.
        const int at = table.Rows();
        beginInsertRows({}, at, at);
        table.AddItem(cells);
        endInsertRows();
    }

    PrintTable table;
};

PrintGrid::PrintGrid(QWidget *parent) : QTableView(parent), m_model(new PrintGridModel(this))
{
    // The model joins the view when the grid is first shown (ShowModel): a grid that stays
    // hidden, as the listing's does, keeps its cells without any view bookkeeping per row.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->hide();
    verticalHeader()->hide();
}

PrintGrid::~PrintGrid() = default;

// The view holds m_model only after ShowModel, so this comparison tells whether view sizes must be
// kept in step.
bool PrintGrid::Showing() const { return model() == m_model; }

void PrintGrid::ShowModel()
{
    // setModel runs once; later calls only reapply the sizes.
    if (!Showing())
        setModel(m_model);
    ApplySizes();
}

// The view's sizes in pixels from the twips the grid keeps.
void PrintGrid::ApplySizes()
{
    // The view keeps pixels, so each stored twip width and height is converted for this widget and
    // set again.
    for (int c = 0; c < Cols(); ++c)
        setColumnWidth(c, TwipsToPxX(m_model->table.ColWidth(c), this));
    for (int r = 0; r < Rows(); ++r)
        setRowHeight(r, TwipsToPxY(m_model->table.RowHeight(r), this));
}

void PrintGrid::showEvent(QShowEvent *event)
{
    // A grid that is never shown never attaches its model; its table still holds every cell and
    // size.
    if (!Showing())
        ShowModel();
    QTableView::showEvent(event);
}

int PrintGrid::Rows() const { return m_model->table.Rows(); }
int PrintGrid::Cols() const { return m_model->table.Cols(); }
void PrintGrid::SetRows(int rows)
{
    // A negative count becomes 0, and the column count is kept.
    m_model->Resize(qMax(0, rows), Cols());
    if (Showing())
        ApplySizes(); // a reset gives every row and column the view's default size
}

void PrintGrid::SetCols(int cols)
{
    m_model->Resize(Rows(), qMax(0, cols));
    if (Showing())
        ApplySizes();
}

QString PrintGrid::TextMatrix(int row, int col) const { return m_model->table.TextMatrix(row, col); }

void PrintGrid::SetTextMatrix(int row, int col, const QString &text)
{
    m_model->table.SetTextMatrix(row, col, text);
    const QModelIndex index = m_model->index(row, col);
    // Emitted even while the model is detached; no view listens then.
    emit m_model->dataChanged(index, index);
}

// Splitting on TAB means no cell can hold a TAB this way; the QStringList overload keeps it.
void PrintGrid::AddItem(const QString &tabJoined) { m_model->Append(tabJoined.split(QLatin1Char('\t'))); }

void PrintGrid::AddItem(const QStringList &cells) { m_model->Append(cells); }

int PrintGrid::ColWidth(int col) const { return m_model->table.ColWidth(col); }

void PrintGrid::SetColWidth(int col, int twips)
{
    m_model->table.SetColWidth(col, twips);
    // The twips are stored whether or not the view shows them, so a later ApplySizes uses the new
    // width.
    if (Showing())
        setColumnWidth(col, TwipsToPxX(twips, this));
}

int PrintGrid::RowHeight(int row) const { return m_model->table.RowHeight(row); }

void PrintGrid::SetRowHeight(int row, int twips)
{
    m_model->table.SetRowHeight(row, twips);
    if (Showing())
        setRowHeight(row, TwipsToPxY(twips, this));
}

int PrintGrid::ColAlignment(int col) const { return m_model->table.ColAlignment(col); }

void PrintGrid::SetColAlignment(int col, int code)
{
    m_model->table.SetColAlignment(col, code);
    // With no rows there is no valid index range to report, so nothing is emitted. Otherwise the
    // whole column repaints with its new alignment.
    if (Rows() > 0)
        emit m_model->dataChanged(m_model->index(0, col), m_model->index(Rows() - 1, col));
}

const QStringList &PrintGrid::RowCells(int row) const { return m_model->table.RowCells(row); }

} // namespace vcat
