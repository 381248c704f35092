#include "PrintGrid.h"

#include "GridAlignment.h"
#include "Twips.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace vcat {

namespace {
constexpr int kDefaultColWidth = 1000; // twips
constexpr int kDefaultRowHeight = 320; // twips
constexpr int kDefaultAlignment = 9;   // general
} // namespace

class PrintGridModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : cols; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return rows[index.row()].value(index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(GridAlignmentToQt(alignments[index.column()]));
        return {};
    }

    void Resize(int newRows, int newCols)
    {
        beginResetModel();
        cols = newCols;
        alignments.resize(cols, kDefaultAlignment);
        widths.resize(cols, kDefaultColWidth);
        rows.resize(newRows);
        heights.resize(newRows, kDefaultRowHeight);
        for (QStringList &cells : rows) {
            while (cells.size() < cols)
                cells.append(QString());
            cells.resize(cols);
        }
        endResetModel();
    }

    void Append(QStringList cells)
    {
        while (cells.size() < cols)
            cells.append(QString());
        cells.resize(cols);
        const int at = int(rows.size());
        beginInsertRows({}, at, at);
        rows.push_back(std::move(cells));
        heights.push_back(kDefaultRowHeight);
        endInsertRows();
    }

    std::vector<QStringList> rows;
    std::vector<int> heights;
    std::vector<int> widths;
    std::vector<int> alignments;
    int cols = 0;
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

bool PrintGrid::Showing() const { return model() == m_model; }

void PrintGrid::ShowModel()
{
    if (!Showing())
        setModel(m_model);
    ApplySizes();
}

// The view's sizes in pixels from the twips the grid keeps.
void PrintGrid::ApplySizes()
{
    for (int c = 0; c < Cols(); ++c)
        setColumnWidth(c, TwipsToPxX(m_model->widths[c], this));
    for (int r = 0; r < Rows(); ++r)
        setRowHeight(r, TwipsToPxY(m_model->heights[r], this));
}

void PrintGrid::showEvent(QShowEvent *event)
{
    if (!Showing())
        ShowModel();
    QTableView::showEvent(event);
}

int PrintGrid::Rows() const { return int(m_model->rows.size()); }
int PrintGrid::Cols() const { return m_model->cols; }
void PrintGrid::SetRows(int rows)
{
    m_model->Resize(qMax(0, rows), m_model->cols);
    if (Showing())
        ApplySizes(); // a reset gives every row and column the view's default size
}

void PrintGrid::SetCols(int cols)
{
    m_model->Resize(Rows(), qMax(0, cols));
    if (Showing())
        ApplySizes();
}

QString PrintGrid::TextMatrix(int row, int col) const { return m_model->rows.at(row).at(col); }

void PrintGrid::SetTextMatrix(int row, int col, const QString &text)
{
    m_model->rows.at(row)[col] = text;
    const QModelIndex index = m_model->index(row, col);
    emit m_model->dataChanged(index, index);
}

void PrintGrid::AddItem(const QString &tabJoined) { m_model->Append(tabJoined.split(QLatin1Char('\t'))); }

void PrintGrid::AddItem(const QStringList &cells) { m_model->Append(cells); }

int PrintGrid::ColWidth(int col) const { return m_model->widths.at(col); }

void PrintGrid::SetColWidth(int col, int twips)
{
    m_model->widths.at(col) = twips;
    if (Showing())
        setColumnWidth(col, TwipsToPxX(twips, this));
}

int PrintGrid::RowHeight(int row) const { return m_model->heights.at(row); }

void PrintGrid::SetRowHeight(int row, int twips)
{
    m_model->heights.at(row) = twips;
    if (Showing())
        setRowHeight(row, TwipsToPxY(twips, this));
}

int PrintGrid::ColAlignment(int col) const { return m_model->alignments.at(col); }

void PrintGrid::SetColAlignment(int col, int code)
{
    m_model->alignments.at(col) = code;
    if (Rows() > 0)
        emit m_model->dataChanged(m_model->index(0, col), m_model->index(Rows() - 1, col));
}

const QStringList &PrintGrid::RowCells(int row) const { return m_model->rows.at(row); }

} // namespace vcat
