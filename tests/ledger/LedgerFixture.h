#pragma once

#include "DemoLedger.h"
#include "LedgerSession.h"
#include "TestDatabases.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vcat::test {

// A demo ledger on a fresh database of one engine, opened for operator "demo", with its own
// report folder so that parallel runs never share a report database.
struct LedgerFixture {
    std::shared_ptr<data::SqlDatabase> db;
    QString url;
    QTemporaryDir reportDir;
    ledger::LedgerSession session;

    LedgerFixture(data::Engine engine, ledger::DemoKind kind, const QDate &operateDate = QDate(2026, 5, 7))
        : db(NewTestDatabase(engine)), url(db->DisplayUrl())
    {
        ledger::CreateDemoLedger(*db, kind);
        session = Open(ledger::Demo::Operator, operateDate);
    }

    // One more session on the same ledger, as another program would open it.
    ledger::LedgerSession Open(const QString &operatorName, const QDate &operateDate = QDate(2026, 5, 7))
    {
        auto s = ledger::OpenSession(url, operatorName, operateDate);
        s.ledger->SetReportDirectory(reportDir.path());
        return s;
    }

    void AddOperator(const QString &name, const QString &right)
    {
        db->Execute(QStringLiteral("INSERT INTO sys_operator (cOperator, cFullName) VALUES (?, ?)"), {name, name});
        if (!right.isEmpty())
            db->Execute(QStringLiteral("INSERT INTO sys_right (cOperator, cFuncId) VALUES (?, ?)"), {name, right});
    }

    int Count(const QString &sql, const QVariantList &params = {})
    {
        return db->QueryValue(sql, params).toInt();
    }
};

} // namespace vcat::test
