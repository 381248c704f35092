#pragma once

#include "SqlDatabase.h"

#include <QString>

#include <memory>

namespace vcat::ledger {

enum class DemoKind { Empty, Populated };

// What the demo ledger holds, for the host program and the tests.
namespace Demo {
inline const QString ZtNum = QStringLiteral("001");
inline const QString ZtName = QStringLiteral("示例账套");
inline const QString UnitName = QStringLiteral("示例单位");
inline const QString Operator = QStringLiteral("demo");  // holds the right AS026
inline const QString Guest = QStringLiteral("guest");    // holds no right
inline const QString CategoryFunction = QStringLiteral("AS026");
inline constexpr int VoucherCount = 3000; // written by the generator, all keeping their restriction
inline constexpr int StoredVoucherCount = VoucherCount + 3 - 1; // with DemoFindings: 3 breaking, 1 gap
} // namespace Demo

// Writes a new demo ledger, settings and ledger part in one database, all in one transaction:
// the account set of today's year, twelve monthly periods, the standard chart, the print
// template row, operators "demo" and "guest"; Populated adds the categories 收/付/转 and
// vouchers over every period, among them the findings of DemoFindings for the voucher audit.
// A database that holds any ledger table is refused (DataError) and left as it is.
void CreateDemoLedger(data::SqlDatabase &db, DemoKind kind);
// Opens (creating it when missing) the database at url and writes the demo ledger into it.
std::shared_ptr<data::SqlDatabase> CreateDemoLedger(const QString &url, DemoKind kind);

} // namespace vcat::ledger
