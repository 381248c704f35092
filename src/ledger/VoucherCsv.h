#pragma once

#include "CsvReader.h"
#include "VoucherBook.h"

#include <optional>

namespace vcat::ledger {

// Vouchers read from CSV, one record per voucher line: period, sign, number, date
// (yyyy-MM-dd), account, digest, debit, credit, after one header record. Consecutive records
// with the same period, sign and number are one voucher; its date is that of its first line.
// Blank records are skipped. Streamed: only the voucher being read is held, and a record is
// refused before it is longer than the columns can hold (sign 10, account 40, digest 120
// characters), as is a voucher of more lines than inid holds.
class VoucherCsv {
public:
    explicit VoucherCsv(QIODevice &device);

    // The next voucher, nullopt at the end or on a bad record (then Error() says which line
    // and why, e.g. "第 12 行：借方金额 \"1,0\" 不是数字").
    std::optional<Voucher> Next();
    const QString &Error() const { return m_error; }
    // The line on which the voucher last given begins.
    qint64 Line() const { return m_voucherLine; }
    // The line of the record read last (the next voucher's first line is read ahead).
    qint64 LinesRead() const { return m_reader.Line(); }
    void SetTap(std::function<void(QByteArrayView)> tap) { m_reader.SetTap(std::move(tap)); }

private:
    struct Row {
        qint64 line = 0;
        Voucher key;
        VoucherLine entry;
    };
    std::optional<Row> ReadRow();
    std::optional<Row> Bad(qint64 line, const QString &why);
    QString FaultText() const;

    CsvReader m_reader;
    std::optional<Row> m_pending; // the first line of the next voucher
    qint64 m_voucherLine = 0;
    QString m_error;
};

} // namespace vcat::ledger
