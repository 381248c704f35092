#pragma once

#include "FakeLedgerService.h"
#include "HelpFile.h"
#include "LedgerSchema.h"
#include "ScriptedMessages.h"
#include "StoredCategories.h"
#include "TestDatabases.h"
#include "basVcat.h"

#include <QFile>
#include <QTemporaryDir>

namespace vcat::test {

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

    void Store(const QList<StoredCategory> &categories) { StoreCategories(*db, categories); }
    void StoreCodes(const QString &sign, const QStringList &codes) { test::StoreCodes(*db, sign, codes); }
};

} // namespace vcat::test
