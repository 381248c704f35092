/*
 * Copies a grid's column widths and alignments, then each row's height and cells, into a
 * ReportBody, so rendering needs no further grid access.
 */
#include "ReportContent.h"

#include "ReportGrid.h"

namespace vcat {

ReportBody ReportBody::FromGrid(const ReportGrid &grid)
{
    ReportBody body;
    for (int c = 0; c < grid.Cols(); ++c) {
        body.colWidths.push_back(grid.ColWidth(c));
        body.colAlignments.push_back(grid.ColAlignment(c));
    }
    body.rows.reserve(grid.Rows());
    for (int r = 0; r < grid.Rows(); ++r) {
        body.rowHeights.push_back(grid.RowHeight(r));
        body.rows.push_back(grid.RowCells(r));
    }
    return body;
}

} // namespace vcat
