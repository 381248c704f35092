#pragma once

#include "SqlDatabase.h"

#include <QString>

namespace vcat::ledger {

// What the demo ledger holds for the voucher audit to find, named in the README.
namespace DemoFindings {
// Three vouchers that break their category's restriction, each numbered after the last one of
// its period and category: 收 in period 2 with the bank on the credit side only, 付 in period 5
// that pays through no cash or bank account, 转 in period 9 that touches the bank.
struct Breach {
    const char *sign;
    int period;
};
inline constexpr Breach Breaches[] = {{"收", 2}, {"付", 5}, {"转", 9}};
// The one gap in the numbering: 付 number 17 of period 3.
inline constexpr int GapPeriod = 3;
inline constexpr int GapNumber = 17;
inline const QString GapSign = QStringLiteral("付");
} // namespace DemoFindings

// Adds the breaking vouchers and removes the voucher that leaves the gap. Runs inside the
// caller's transaction, after WriteDemoVouchers.
void WriteDemoFindings(data::SqlDatabase &db, int year);

} // namespace vcat::ledger
