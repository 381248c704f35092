#pragma once

#include <QFont>

namespace vcat {

// The windows' "宋体" at the given size: SimSun where it is installed, else a Simplified
// Chinese face (Noto Sans CJK SC, WenQuanYi), never the Japanese fallback.
QFont CjkFont(int pointSize, bool bold = false);

} // namespace vcat
