/*
 * Converts between Decimal values and the calculator's text. FormatDecimal rounds a value to the
 * display's digit budget and refuses one with too many integer digits. GroupThousands puts commas
 * into the integer part, and ParseDecimal accepts plain signed decimal text.
 */
#include "DecimalText.h"

#include <boost/multiprecision/cpp_int.hpp>

#include <QRegularExpression>

namespace vcat::calc {

namespace {

using boost::multiprecision::cpp_int;

Decimal PowerOfTen(int n)
{
    Decimal p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

int IntegerDigits(const Decimal &magnitude)
{
    const cpp_int whole = static_cast<cpp_int>(boost::multiprecision::trunc(magnitude));
    // Zero still takes one digit, for the leading 0.
    return whole == 0 ? 1 : static_cast<int>(whole.str().size());
}

} // namespace

std::optional<QString> FormatDecimal(const Decimal &v, bool grouped)
{
    const Decimal magnitude = boost::multiprecision::abs(v);
    const int intDigits = IntegerDigits(magnitude);
    if (intDigits > DisplayDigits)
        return std::nullopt;
    // Whatever digits the integer part leaves go to the fraction. With DisplayDigits at 16,
    // 123.456 gets 13 decimals.
    const int decimals = DisplayDigits - intDigits;
    const cpp_int scaled = static_cast<cpp_int>(boost::multiprecision::round(magnitude * PowerOfTen(decimals)));
    QString digits = QString::fromStdString(scaled.str());
    // Pads small values so that one integer digit remains. 0.05 scales to a 14-digit number and is
    // padded to 16 digits, so whole is 0 and the fraction trims to 05.
    if (digits.size() <= decimals)
        digits.prepend(QString(decimals - digits.size() + 1, QLatin1Char('0')));
    QString whole = digits.left(digits.size() - decimals);
    QString fraction = digits.mid(digits.size() - decimals);
    // Rounding up can carry into a digit the display does not have (9999999999999999.5).
    if (whole.size() > DisplayDigits)
        return std::nullopt;
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    // A negative value that rounds to zero shows no minus sign.
    if (v < 0 && scaled != 0)
        text.prepend(QLatin1Char('-'));
    return grouped ? GroupThousands(text) : text;
}

QString GroupThousands(const QString &number)
{
    qsizetype start = number.startsWith(QLatin1Char('-')) ? 1 : 0;
    qsizetype end = number.indexOf(QLatin1Char('.'));
    if (end < 0)
        end = number.size();
    QString text = number;
    // Commas go every three digits, counted back from the point and never before the sign:
    // -1234567.5 becomes -1,234,567.5.
    for (qsizetype at = end - 3; at > start; at -= 3)
        text.insert(at, QLatin1Char(','));
    return text;
}

std::optional<Decimal> ParseDecimal(const QString &text)
{
    // Allows surrounding blanks and a leading minus, but no plus sign, exponent or separators.
    // Both 5. and .5 pass.
    static const QRegularExpression number(QStringLiteral("^\\s*-?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    // The blanks the pattern allows are trimmed before conversion.
    return Decimal(text.trimmed().toStdString());
}

} // namespace vcat::calc
