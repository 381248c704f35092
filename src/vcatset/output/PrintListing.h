#pragma once

namespace vcat {

class ReportGrid;

// Rebuilds the print listing from storage: a header row, then one row per category in stored
// display order (sign, name, printed restriction type, restricted codes sorted).
void FillPrintGrid(ReportGrid &grdPrint);

} // namespace vcat
