/*
 * Maps the grid's alignment codes to Qt flags and back; the reverse direction searches the forward
 * mapping, so any code from 0 to 8 survives a round trip.
 */
#include "GridAlignment.h"

namespace vcat {

namespace {

constexpr Qt::Alignment Horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
constexpr Qt::Alignment Vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};

} // namespace

Qt::Alignment GridAlignmentToQt(int code)
{
    if (code < 0 || code > 8)
        return Qt::AlignLeft | Qt::AlignVCenter; // general: text reads from the left
    // Code 7 gives Horizontal[2] | Vertical[1]: right and vertically centred.
    return Horizontal[code / 3] | Vertical[code % 3];
}

int QtToGridAlignment(Qt::Alignment alignment)
{
    for (int code = 0; code <= 8; ++code) {
        if (GridAlignmentToQt(code) == (alignment & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)))
            return code;
    }
    return 9;
}

} // namespace vcat
