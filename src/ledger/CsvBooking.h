#pragma once

#include "VoucherBook.h"

#include <functional>

namespace vcat::ledger {

struct CsvBookingResult {
    QString fileError; // the file cannot be read, or its line N is bad: nothing was booked
    qint64 booked = 0;
    qint64 refused = 0;
};

// Books the vouchers of a CSV file (VoucherCsv), each whole or not at all, many to a
// transaction. The file is read twice, streamed: first to find a bad line before anything is
// booked, then to book. refused hears every voucher the ledger refused, with the reason.
// A database failure is a DataError; the transactions committed before it stay.
CsvBookingResult BookCsvFile(data::SqlDatabase &db, const QString &path,
                             const std::function<void(const Voucher &, const QString &)> &refused);

} // namespace vcat::ledger
