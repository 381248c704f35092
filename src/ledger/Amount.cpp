#include "Amount.h"

#include <QRegularExpression>

namespace vcat::ledger {

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

std::optional<Amount> Amount::Parse(const QString &text, QString &why)
{
    if (text.isEmpty())
        return Amount();
    // A blank around the digits is no typing of a number: a cell padded by hand or a text cell
    // of a spreadsheet, where the figure seen may not be the figure saved.
    if (text.trimmed() != text) {
        why = QStringLiteral("前后有空白");
        return std::nullopt;
    }
    // Spreadsheets write these; they are named, so the bookkeeper knows what to change.
    static const QRegularExpression exponent(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]*[eE][-+]?[0-9]+$"));
    static const QRegularExpression grouped(QStringLiteral("^-?[0-9]{1,3}([,，' ][0-9]{3})+(\\.[0-9]*)?$"));
    if (exponent.match(text).hasMatch()) {
        why = QStringLiteral("不能用指数写法");
        return std::nullopt;
    }
    if (grouped.match(text).hasMatch()) {
        why = QStringLiteral("不能带千位分隔符");
        return std::nullopt;
    }
    qsizetype i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const bool negative = i == 1;
    const qsizetype wholeFrom = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    const qsizetype wholeDigits = i - wholeFrom;
    qsizetype decimals = 0;
    bool point = false;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        point = true;
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++decimals;
    }
    if (i != text.size() || wholeDigits == 0 || (point && decimals == 0)) {
        why = QStringLiteral("不是数字");
        return std::nullopt;
    }
    if (decimals > 2) {
        why = QStringLiteral("超过两位小数");
        return std::nullopt;
    }
    // A spreadsheet writes no leading zero; one here means a code or a text cell, not an amount.
    if (wholeDigits > 1 && text[wholeFrom] == QLatin1Char('0')) {
        why = QStringLiteral("整数部分有多余的前导零");
        return std::nullopt;
    }
    const qsizetype first = wholeFrom;
    if (wholeDigits > 13) {
        why = QStringLiteral("超出范围（最多 13 位整数、2 位小数）");
        return std::nullopt;
    }
    qint64 cents = 0;
    for (qsizetype k = first; k < wholeFrom + wholeDigits; ++k)
        cents = cents * 10 + text[k].digitValue();
    const qsizetype fractionFrom = wholeFrom + wholeDigits + 1;
    for (qsizetype k = 0; k < 2; ++k)
        cents = cents * 10 + (k < decimals ? text[fractionFrom + k].digitValue() : 0);
    return Amount(negative ? -cents : cents);
}

QString Amount::CentsText(__int128 cents)
{
    const bool negative = cents < 0;
    unsigned __int128 v = negative ? -static_cast<unsigned __int128>(cents) : static_cast<unsigned __int128>(cents);
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    } while (v != 0 || digits.size() < 3);
    digits.insert(digits.size() - 2, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace vcat::ledger
