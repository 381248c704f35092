/*
 * Plain storage for a report grid. Resize and AddItem keep the per-row heights and per-column
 * widths and alignments the same length as the rows and columns.
 */
#include "PrintTable.h"

namespace vcat {

namespace {
constexpr int kDefaultColWidth = 1000; // twips
constexpr int kDefaultRowHeight = 320; // twips
constexpr int kDefaultAlignment = 9;   // general

// Pads with empty strings or truncates so the row has exactly cols cells, e.g. 2 cells with cols 4
// gains 2 empty ones.
void FitCells(QStringList &cells, int cols)
{
    while (cells.size() < cols)
        cells.append(QString());
    cells.resize(cols);
}

} // namespace

void PrintTable::Resize(int rows, int cols)
{
    m_cols = cols;
    // New columns get 1000 twips and alignment 9, new rows 320 twips; existing values stay.
    m_alignments.resize(cols, kDefaultAlignment);
    m_widths.resize(cols, kDefaultColWidth);
    m_rows.resize(rows);
    m_heights.resize(rows, kDefaultRowHeight);
    for (QStringList &cells : m_rows)
        FitCells(cells, cols);
}

void PrintTable::AddItem(const QStringList &cells)
{
    QStringList row = cells;
    // Cells beyond m_cols are dropped.
    FitCells(row, m_cols);
    m_rows.push_back(std::move(row));
    m_heights.push_back(kDefaultRowHeight);
}

} // namespace vcat
