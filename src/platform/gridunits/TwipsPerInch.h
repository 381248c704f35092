#pragma once

namespace vcat {

// Layouts and reports are measured in twips: 1440 to the inch.
constexpr int TwipsPerInch = 1440;

} // namespace vcat
