#pragma once

#include "ReportGrid.h"

#include <vector>

namespace vcat {

// A report grid that is only data: what a print or an export without any window fills, and
// what the print grid of a window keeps behind its view.
class PrintTable final : public ReportGrid {
public:
    int Rows() const override { return int(m_rows.size()); }
    int Cols() const override { return m_cols; }
    void SetRows(int rows) override { Resize(qMax(0, rows), m_cols); }
    void SetCols(int cols) override { Resize(Rows(), qMax(0, cols)); }

    QString TextMatrix(int row, int col) const override { return m_rows.at(row).at(col); }
    void SetTextMatrix(int row, int col, const QString &text) override { m_rows.at(row)[col] = text; }
    void AddItem(const QStringList &cells) override;

    int ColWidth(int col) const override { return m_widths.at(col); }
    void SetColWidth(int col, int twips) override { m_widths.at(col) = twips; }
    int RowHeight(int row) const override { return m_heights.at(row); }
    void SetRowHeight(int row, int twips) override { m_heights.at(row) = twips; }
    int ColAlignment(int col) const override { return m_alignments.at(col); }
    void SetColAlignment(int col, int code) override { m_alignments.at(col) = code; }

    const QStringList &RowCells(int row) const override { return m_rows.at(row); }

private:
    void Resize(int rows, int cols);

    std::vector<QStringList> m_rows;
    std::vector<int> m_heights;
    std::vector<int> m_widths;
    std::vector<int> m_alignments;
    int m_cols = 0;
};

} // namespace vcat
