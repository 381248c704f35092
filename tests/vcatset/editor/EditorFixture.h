#pragma once

#include "FakeLedgerService.h"
#include "HelpFile.h"
#include "LedgerSchema.h"
#include "ScriptedMessages.h"
#include "TestDatabases.h"
#include "basVcat.h"

#include <QFile>
#include <QTemporaryDir>

namespace vcat::test {

// One category as stored in dsign.
struct StoredCategory {
    int id;
    QString sign;
    QString name;
    QVariant type;   // itype; a null QVariant is Null
    int seq;
};

// A real ledger (SQLite unless told otherwise) behind a ledger service of language factor 1, a
// message recorder, and a component folder holding a help file.
struct EditorFixture {
    std::shared_ptr<data::SqlDatabase> db;
    std::shared_ptr<FakeLedgerService> ledger = std::make_shared<FakeLedgerService>();
    std::shared_ptr<ScriptedMessages> messages = ScriptedMessages::Install();
    QTemporaryDir folder;

    explicit EditorFixture(data::Engine engine = data::Engine::Sqlite) : db(NewTestDatabase(engine))
    {
        ledger::CreateLedgerSchema(*db);
        ledger->database = db;
        ledger->workspace = db;
        basVcat::SetLedger(ledger);
        QFile help(folder.filePath(QStringLiteral("zovcat.hlp")));
        if (help.open(QIODevice::WriteOnly))
            help.write("<html><body><h1>\xe5\xb8\xae\xe5\x8a\xa9</h1></body></html>");
        SetComponentFolder(folder.path());
    }

    ~EditorFixture()
    {
        basVcat::ReleaseEditorState();
        SetComponentFolder(QString());
    }

    void Store(const QList<StoredCategory> &categories)
    {
        for (const StoredCategory &c : categories)
            db->Execute(QStringLiteral("insert into dsign (i_id, cSign, ctext, itype, isignseq) values (?, ?, ?, ?, ?)"),
                        {c.id, c.sign, c.name, c.type, c.seq});
        // Ids given by hand do not move PostgreSQL's identity: the next category the editor
        // adds must not be handed one of them.
        if (db->engine() == data::Engine::Postgres && !categories.isEmpty())
            db->Execute(QStringLiteral("select setval(pg_get_serial_sequence('dsign', 'i_id'), "
                                       "(select max(i_id) from dsign))"));
    }

    void StoreCodes(const QString &sign, const QStringList &codes)
    {
        for (const QString &code : codes)
            db->Execute(QStringLiteral("insert into dsigns (cSign, cCode) values (?, ?)"), {sign, code});
    }
};

} // namespace vcat::test
