#include "DemoFindings.h"

#include <QDate>

namespace vcat::ledger {

namespace {

struct BreakingLine {
    const char *code;
    double debit;
    double credit;
};

struct BreakingVoucher {
    const char *summary;
    BreakingLine lines[2];
};

// In the order of DemoFindings::Breaches.
const BreakingVoucher kVouchers[] = {
    // 收 wants a debit on cash or bank: the bank is only credited.
    {"退回多收货款", {{"1122", 2360.00, 0}, {"100201", 0, 2360.00}}},
    // 付 wants a credit on cash or bank: the payment goes through a payable.
    {"预提办公费", {{"660201", 850.00, 0}, {"2241", 0, 850.00}}},
    // 转 must not touch cash or bank.
    {"支付水电费", {{"660201", 1275.40, 0}, {"100202", 0, 1275.40}}},
};

} // namespace

void WriteDemoFindings(data::SqlDatabase &db, int year)
{
    int i = 0;
    for (const DemoFindings::Breach &b : DemoFindings::Breaches) {
        const QString sign = QString::fromUtf8(b.sign);
        const int number = db.QueryValue(QStringLiteral("SELECT COALESCE(MAX(ino_id), 0) + 1 FROM GL_accvouch "
                                                        "WHERE iperiod = ? AND csign = ?"),
                                         {b.period, sign})
                               .toInt();
        const QVariant seq = db.QueryValue(QStringLiteral("SELECT isignseq FROM dsign WHERE csign = ?"), {sign});
        const BreakingVoucher &v = kVouchers[i++];
        int lineNo = 0;
        for (const BreakingLine &line : v.lines) {
            db.Execute(QStringLiteral("INSERT INTO GL_accvouch (iperiod, ino_id, inid, dbill_date, csign, isignseq, "
                                      "cdigest, ccode, md, mc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {b.period, number, ++lineNo, QDate(year, b.period, 28), sign, seq,
                        QString::fromUtf8(v.summary), QString::fromLatin1(line.code), line.debit, line.credit});
        }
    }
    db.Execute(QStringLiteral("DELETE FROM GL_accvouch WHERE iperiod = ? AND csign = ? AND ino_id = ?"),
               {DemoFindings::GapPeriod, DemoFindings::GapSign, DemoFindings::GapNumber});
}

} // namespace vcat::ledger
