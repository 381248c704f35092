#pragma once

#include <QString>
#include <QStringList>

namespace vcat {

// The cells a report's body and an export are taken from, with their layout: row 0 is the
// header row, widths and heights are twips, alignments grid codes (GridAlignment.h). A plain
// table (PrintTable) serves callers without a window; the print grid of a window (PrintGrid)
// shows the same.
class ReportGrid {
public:
    virtual ~ReportGrid() = default;

    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    // Shrinking drops the rows or columns beyond; growing adds empty ones (320 twips high).
    virtual void SetRows(int rows) = 0;
    virtual void SetCols(int cols) = 0;

    virtual QString TextMatrix(int row, int col) const = 0;
    virtual void SetTextMatrix(int row, int col, const QString &text) = 0;
    // Appends a row given cell by cell: a cell's own TAB stays in it.
    virtual void AddItem(const QStringList &cells) = 0;

    virtual int ColWidth(int col) const = 0; // twips
    virtual void SetColWidth(int col, int twips) = 0;
    virtual int RowHeight(int row) const = 0; // twips
    virtual void SetRowHeight(int row, int twips) = 0;
    virtual int ColAlignment(int col) const = 0;
    virtual void SetColAlignment(int col, int code) = 0;

    // The cells of one row, column order.
    virtual const QStringList &RowCells(int row) const = 0;
};

} // namespace vcat
