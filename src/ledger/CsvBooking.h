#pragma once

#include "CsvReader.h"
#include "PeriodCalendar.h"
#include "VoucherBook.h"

#include <functional>

namespace vcat::ledger {

struct CsvBookingResult {
    QString fileError; // the file cannot be read, or its line N is bad: nothing was booked
    QString stopped;   // the file changed after its check: from the line named on nothing was booked
    qint64 booked = 0;
    qint64 bookedLines = 0; // of the vouchers booked
    qint64 refused = 0;
};

// Books the vouchers of a CSV file (VoucherCsv), each whole or not at all, many to a
// transaction. The file is read twice, streamed: first to find a bad line before anything is
// booked, then to book. A transaction is committed only when the bytes it was read from are the
// bytes checked (a hash per transaction's stretch of the file); a file changed in between stops
// the booking there, its transaction rolled back. A pipe or device cannot be read twice and is
// refused. refused hears every voucher the ledger refused, with the reason, once its transaction
// is committed. The file is text in encoding (CsvReader), its dates in calendar's periods.
// afterCheck runs between the two readings, afterCommit after each commit (for tests).
// A database failure is a DataError whose description ends with how many vouchers were booked
// and which voucher was the first not booked; the transactions committed before it stay.
CsvBookingResult BookCsvFile(data::SqlDatabase &db, const QString &path, const PeriodCalendar &calendar,
                             CsvReader::Encoding encoding,
                             const std::function<void(const Voucher &, const QString &)> &refused,
                             const std::function<void()> &afterCheck = {}, const std::function<void()> &afterCommit = {});

} // namespace vcat::ledger
