#pragma once

#include <Qt>

namespace vcat {

// The grid's alignment codes: 0-2 left (top, centre, bottom), 3-5 centre, 6-8 right, 9 general.
Qt::Alignment GridAlignmentToQt(int code);
int QtToGridAlignment(Qt::Alignment alignment);

} // namespace vcat
