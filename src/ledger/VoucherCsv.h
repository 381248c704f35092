#pragma once

#include "CsvReader.h"
#include "VoucherBook.h"

#include <optional>

namespace vcat::ledger {

// Vouchers read from CSV, one record per voucher line: period, sign, number, date
// (yyyy-MM-dd), account, digest, debit, credit, after one header record. Consecutive records
// with the same period, sign and number are one voucher; its date is that of its first line.
// Blank records are skipped. Streamed: only the voucher being read is held.
class VoucherCsv {
public:
    explicit VoucherCsv(QIODevice &device);

    // The next voucher, nullopt at the end or on a bad record (then Error() says which line
    // and why, e.g. "第 12 行：借方金额 \"1,0\" 不是数字").
    std::optional<Voucher> Next();
    const QString &Error() const { return m_error; }

private:
    struct Row {
        Voucher key;
        VoucherLine line;
    };
    std::optional<Row> ReadRow();

    CsvReader m_reader;
    std::optional<Row> m_pending; // the first line of the next voucher
    QString m_error;
};

} // namespace vcat::ledger
