#pragma once

#include <QString>

#include <optional>

namespace vcat::ledger {

// An amount of a voucher line, exact: whole cents. The ledger's columns are numeric(18,2); on
// SQLite their NUMERIC affinity keeps a fraction as a binary REAL, which is exact only to 15
// significant digits. So an amount has at most 13 whole digits and 2 decimals: what both engines
// store as it was checked.
class Amount {
public:
    static constexpr qint64 kLimitCents = 1'000'000'000'000'000; // 10^13 yuan, excluded

    constexpr Amount() = default;
    static constexpr Amount FromCents(qint64 cents) { return Amount(cents); }

    // A decimal as a bookkeeper writes it: an optional minus, digits without a leading zero
    // (but "0.5"), optionally a point and one or two decimals; empty is 0. Anything else gives
    // nullopt and why (Chinese, after the quoted text): a blank before or after, an exponent, a
    // thousands separator, more decimals, past the range.
    static std::optional<Amount> Parse(const QString &text, QString &why);

    constexpr qint64 Cents() const { return m_cents; }
    constexpr bool IsZero() const { return m_cents == 0; }
    // "-1234.50"
    QString Text() const { return CentsText(m_cents); }
    // Any number of cents, a voucher's sum too, as "-1234.50".
    static QString CentsText(__int128 cents);

private:
    constexpr explicit Amount(qint64 cents) : m_cents(cents) {}
    qint64 m_cents = 0;
};

} // namespace vcat::ledger
