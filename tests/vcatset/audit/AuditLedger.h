#pragma once

#include "DemoLedger.h"
#include "TestDatabases.h"

#include <QDate>
#include <QStringList>

namespace vcat::test {

// An empty demo ledger (schema and chart, no categories) filled from short texts:
//   category "sign itype codes": "收 1 1001,1002", "记 null -" (no restricted accounts)
//   line "sign period number account side [day [line]]", side D (debit 100), C (credit 100)
//   or 0 (no amount); day defaults to 10, the line number counts up within the voucher.
struct AuditLedger {
    static constexpr int Year = 2026;
    std::shared_ptr<data::SqlDatabase> db;

    explicit AuditLedger(data::Engine engine) : db(NewTestDatabase(engine))
    {
        ledger::CreateDemoLedger(*db, ledger::DemoKind::Empty);
    }

    void Categories(const QStringList &categories)
    {
        int seq = 0;
        for (const QString &c : categories) {
            const QStringList f = c.split(QLatin1Char(' '));
            const QVariant itype = f.at(1) == QLatin1String("null") ? QVariant() : QVariant(f.at(1).toInt());
            db->Execute(QStringLiteral("INSERT INTO dsign (cSign, isignseq, ctext, itype) VALUES (?, ?, ?, ?)"),
                        {f.at(0), ++seq, f.at(0) + QStringLiteral("凭证"), itype});
            if (f.at(2) == QLatin1String("-"))
                continue;
            for (const QString &code : f.at(2).split(QLatin1Char(',')))
                db->Execute(QStringLiteral("INSERT INTO dsigns (cSign, cCode) VALUES (?, ?)"), {f.at(0), code});
        }
    }

    void Lines(const QStringList &lines)
    {
        QString last;
        int lineNo = 0;
        for (const QString &l : lines) {
            const QStringList f = l.split(QLatin1Char(' '));
            const QString voucher = f.mid(0, 3).join(QLatin1Char(' '));
            lineNo = voucher == last ? lineNo + 1 : 1;
            last = voucher;
            const double amount = 100.0;
            const QString side = f.at(4);
            const int day = f.size() > 5 ? f.at(5).toInt() : 10;
            db->Execute(QStringLiteral("INSERT INTO GL_accvouch (iperiod, ino_id, inid, dbill_date, csign, "
                                       "cdigest, ccode, md, mc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {f.at(1).toInt(), f.at(2).toLongLong(), f.size() > 6 ? f.at(6).toInt() : lineNo,
                         QDate(Year, f.at(1).toInt(), day), f.at(0), QStringLiteral("摘要"), f.at(3),
                         side == QLatin1String("D") ? amount : 0.0, side == QLatin1String("C") ? amount : 0.0});
        }
    }
};

} // namespace vcat::test
