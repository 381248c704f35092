#pragma once

#include "CsvReader.h"
#include "PeriodCalendar.h"
#include "VoucherBook.h"

#include <optional>

namespace vcat::ledger {

// Vouchers read from CSV, one record per voucher line: period, sign, number, date
// (yyyy-MM-dd or yyyy/M/d, within the period in calendar), account, digest, debit, credit,
// after the header record (kHeader, first). Consecutive records with the same period, sign and
// number are one voucher; its date is that of its first line. Blank records are skipped.
// Streamed: only the voucher being read is held, and a record is refused before it is longer
// than the columns can hold (sign 10, account 40, digest 120 characters), as is a voucher of
// more lines than inid holds. A file without a voucher line is refused.
class VoucherCsv {
public:
    static const QStringList &Header();

    VoucherCsv(QIODevice &device, const PeriodCalendar &calendar, CsvReader::Encoding encoding);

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
    QString TextFault() const;

    const PeriodCalendar &m_calendar;
    CsvReader m_reader;
    bool m_given = false; // a voucher was given
    std::optional<Row> m_pending; // the first line of the next voucher
    qint64 m_voucherLine = 0;
    QString m_error;
};

} // namespace vcat::ledger
