/*
 * Builds a ledger on a chosen engine with its schema, two leaf accounts and three voucher
 * categories, where 收 and 付 are each limited to one account. A fake ledger service over that
 * database is handed to basVcat before any form exists. Open shows the category editor and focuses
 * its grid, which GoTo then moves. Rows and Snapshot read stored state through a separate
 * connection opened from url. The destructor drops the form before releasing the editor state.
 */
#pragma once

#include "EditGrid.h"
#include "FakeLedgerService.h"
#include "GridTyping.h"
#include "LedgerSchema.h"
#include "ScriptedMessages.h"
#include "StoredCategories.h"
#include "SqlDatabase.h"
#include "TestDatabases.h"
#include "basVcat.h"
#include "frmVCAT.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace vcat::test {

// A ledger on one engine that other connections and processes can open too, with the
// categories 记 (unrestricted), 收 (1001) and 付 (1002), the accounts 1001 and 1002, and the
// category editor over it.
struct GridLedger {
    explicit GridLedger(data::Engine engine) : db(NewTestDatabase(engine))
    {
        ledger::CreateLedgerSchema(*db);
        for (const char *code : {"1001", "1002"})
            db->Execute(QStringLiteral("insert into GL_chart (ccode, cname, igrade, bleaf) values (?, ?, 1, 1)"),
                        {QString::fromLatin1(code), QString::fromLatin1(code)});
        StoreCategories(*db, {{0, QStringLiteral("记"), QStringLiteral("记账凭证"), 0, 1},
                              {0, QStringLiteral("收"), QStringLiteral("收款凭证"), 1, 2},
                              {0, QStringLiteral("付"), QStringLiteral("付款凭证"), 2, 3}});
        // 收 is limited to account 1001 and 付 to 1002, while 记 gets no codes.
        StoreCodes(*db, QStringLiteral("收"), {QStringLiteral("1001")});
        StoreCodes(*db, QStringLiteral("付"), {QStringLiteral("1002")});
        // The URL lets Rows open the same database on a connection of its own.
        url = TestDatabaseUrl(*db);
        service->database = db;
        service->workspace = db;
        service->accounts = {QStringLiteral("1001"), QStringLiteral("1002")};
        basVcat::SetLedger(service);
    }

    ~GridLedger()
    {
        // The form goes before the editor state is released; after the body, members are destroyed
        // in reverse order, so form, messages and service go before db.
        form.reset();
        basVcat::ReleaseEditorState();
    }

    void Open()
    {
        form = std::make_unique<frmVCAT>();
        form->show();
        // The window must be active before the grid is given focus.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Grid()->SetFocus();
    }

    // The grid is looked up by object name on each call, so Open must have run first.
    EditGrid *Grid() const { return form->findChild<EditGrid *>(QStringLiteral("grdDisMod")); }

    void GoTo(int row, int col)
    {
        Grid()->SetRow(row);
        Grid()->SetCol(col);
        Grid()->SetFocus();
    }

    // The rows of one select, each row's columns joined by '|', read on a connection of its own.
    QStringList Rows(const QString &select) const
    {
        // A new connection from url on every call.
        auto again = data::SqlDatabase::Open(url);
        QStringList rows;
        QSqlQuery q(again->Connection());
        if (!q.exec(select))
            qFatal("%s: %s", qPrintable(select), qPrintable(q.lastError().text()));
        while (q.next()) {
            QStringList columns;
            for (int c = 0; c < q.record().count(); ++c)
                columns << (q.isNull(c) ? QStringLiteral("null") : q.value(c).toString());
            rows << columns.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Categories, their codes and the vouchers as stored.
    QStringList Snapshot() const
    {
        // Each row is tagged with its table, and the ordering makes two snapshots directly
        // comparable.
        return Rows(QStringLiteral("select 'dsign', cSign, ctext, itype, isignseq from dsign order by isignseq, cSign"))
            + Rows(QStringLiteral("select 'dsigns', cSign, cCode from dsigns order by cSign, i_id"))
            + Rows(QStringLiteral("select 'voucher', csign, isignseq, ino_id, inid from GL_accvouch order by i_id"));
    }

    std::shared_ptr<data::SqlDatabase> db;
    QString url;
    std::shared_ptr<FakeLedgerService> service = std::make_shared<FakeLedgerService>();
    // Members initialize in declaration order, so this Install runs after db, url and service are
    // set, before the constructor body.
    std::shared_ptr<ScriptedMessages> messages = ScriptedMessages::Install();
    std::unique_ptr<frmVCAT> form;
};

} // namespace vcat::test
