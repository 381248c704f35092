#pragma once

#include <QVariant>

namespace vcat::audit {

// A voucher number as the ledger stores it, at its full width (SQLite keeps 64 bits in any
// integer column). A value that is no whole number within 64 bits (SQLite keeps it as a real
// or a text) is a DataError naming it: never cut down to another voucher's number.
qint64 VoucherNumber(const QVariant &stored);

} // namespace vcat::audit
