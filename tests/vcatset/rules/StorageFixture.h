#pragma once

#include "FakeLedgerService.h"
#include "LedgerSchema.h"
#include "RecordingDatabase.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "basVcat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

namespace vcat::test {

// A fresh ledger database on one engine, seen by the component through a recording decorator
// as gLedger's LedgerDatabase and LedgerWorkspace. Seeding and reading back go to the database
// directly, so the log holds only what the component ran.
class StorageFixture {
public:
    explicit StorageFixture(data::Engine engine) : db(NewTestDatabase(engine))
    {
        ledger::CreateLedgerSchema(*db);
        db->Execute(QStringLiteral("insert into GL_chart (ccode, cname, igrade, bleaf) values (?, ?, 1, 1)"),
                    {QStringLiteral("1001"), QStringLiteral("库存现金")});
        recorder = std::make_shared<RecordingDatabase>(db, db);
        fakeLedger->database = recorder;
        fakeLedger->workspace = recorder;
        basVcat::SetLedger(fakeLedger);
    }
    ~StorageFixture()
    {
        basVcat::rsDsign().reset();
        basVcat::rsDsigns().reset();
        basVcat::SetLedger(nullptr);
    }
    StorageFixture(const StorageFixture &) = delete;
    StorageFixture &operator=(const StorageFixture &) = delete;

    void AddCategory(qlonglong id, const QString &sign, const QVariant &name, const QVariant &itype, int seq)
    {
        db->Execute(QStringLiteral("insert into dsign (i_id, csign, isignseq, ctext, itype) values (?, ?, ?, ?, ?)"),
                    {id, sign, seq, name, itype});
    }
    void AddCodes(const QString &sign, const QStringList &codes)
    {
        for (const QString &code : codes)
            db->Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?, ?)"), {sign, code});
    }
    void AddVoucher(const QString &sign, int number, int seq = 0)
    {
        db->Execute(QStringLiteral("insert into GL_accvouch (iperiod, ino_id, inid, csign, isignseq, ccode) "
                                   "values (1, ?, 1, ?, ?, '1001')"),
                    {number, sign, seq});
    }

    // The codes stored under a sign, in the order they were written.
    QStringList Codes(const QString &sign)
    {
        return Column(QStringLiteral("select ccode from dsigns where csign=? order by i_id"), {sign});
    }
    // One text per dsign row: sign|seq|name|type, by id.
    QStringList Categories()
    {
        return Column(QStringLiteral("select csign || '|' || coalesce(cast(isignseq as varchar(12)), 'null') || '|' || "
                                     "coalesce(ctext, 'null') || '|' || coalesce(cast(itype as varchar(6)), 'null') "
                                     "from dsign order by i_id"));
    }
    // Everything the category tables and the vouchers hold, for "nothing changed" checks.
    QStringList Snapshot()
    {
        QStringList all = Categories();
        all += Column(QStringLiteral("select cast(i_id as varchar(12)) || '|' || csign || '|' || ccode from dsigns order by i_id"));
        all += Column(QStringLiteral("select csign || '|' || coalesce(cast(isignseq as varchar(12)), 'null') "
                                     "from GL_accvouch order by i_id"));
        return all;
    }
    // The first column of a select's rows, as text.
    QStringList Column(const QString &select, const QVariantList &params = {})
    {
        QStringList values;
        QSqlQuery q(db->Connection());
        q.prepare(select);
        for (const QVariant &p : params)
            q.addBindValue(p);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(select), qPrintable(q.lastError().text()));
        while (q.next())
            values.append(q.value(0).toString());
        return values;
    }

    std::shared_ptr<data::SqlDatabase> db;
    std::shared_ptr<RecordingDatabase> recorder;
    std::shared_ptr<FakeLedgerService> fakeLedger = std::make_shared<FakeLedgerService>();
    std::shared_ptr<ScriptedMessages> messages = ScriptedMessages::Install();
};

} // namespace vcat::test
