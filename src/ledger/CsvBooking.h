#pragma once

#include "VoucherBook.h"

#include <functional>

namespace vcat::ledger {

struct CsvBookingResult {
    QString fileError; // the file cannot be read, or its line N is bad: nothing was booked
    QString stopped;   // the file changed after its check: from the line named on nothing was booked
    qint64 booked = 0;
    qint64 refused = 0;
};

// Books the vouchers of a CSV file (VoucherCsv), each whole or not at all, many to a
// transaction. The file is read twice, streamed: first to find a bad line before anything is
// booked, then to book. A transaction is committed only when the bytes it was read from are the
// bytes checked (a hash per transaction's stretch of the file); a file changed in between stops
// the booking there, its transaction rolled back. A pipe or device cannot be read twice and is
// refused. refused hears every voucher the ledger refused, with the reason, once its transaction
// is committed. afterCheck runs between the two readings (for tests).
// A database failure is a DataError; the transactions committed before it stay.
CsvBookingResult BookCsvFile(data::SqlDatabase &db, const QString &path,
                             const std::function<void(const Voucher &, const QString &)> &refused,
                             const std::function<void()> &afterCheck = {});

} // namespace vcat::ledger
