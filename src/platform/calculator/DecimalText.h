#pragma once

#include "Decimal.h"

#include <QString>

#include <optional>

namespace vcat::calc {

// Digit positions of the display, integer and fraction digits together.
constexpr int DisplayDigits = 16;

// v rounded (half away from zero) to the display's digits, trailing fraction zeros dropped,
// with thousands separators when grouped. Nothing when the integer part needs more than the
// display's digits.
std::optional<QString> FormatDecimal(const Decimal &v, bool grouped);

// Thousands separators in the integer part of a number as typed ("-1234.50" -> "-1,234.50").
QString GroupThousands(const QString &number);

// A number as typed or as formatted without separators; nothing when text is not one.
std::optional<Decimal> ParseDecimal(const QString &text);

} // namespace vcat::calc
