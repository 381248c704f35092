#pragma once

namespace vcat {

class PrintGrid;

// Rebuilds the print listing from storage: a header row, then one row per category in stored
// display order (sign, name, printed restriction type, restricted codes sorted).
void FillPrintGrid(PrintGrid &grdPrint);

} // namespace vcat
