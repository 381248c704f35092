/*
 * Sets up, for one test, the databases, ledger, template folder and message recorder that the
 * output commands need. The constructor creates the schema first and sets reportPath inside the
 * temporary folder before opening the report database there. It installs the ledger only once all
 * its database handles are set, and ends by writing a printex row with ititleres 1, so templates
 * resolve to the copied printdef.rep. The destructor undoes the global editor state and the
 * component folder.
 */
#pragma once

#include "HelpFile.h"
#include "LedgerSchema.h"
#include "OutputLedger.h"
#include "PdfRead.h"
#include "ScriptedMessages.h"
#include "StoredCategories.h"
#include "TestDatabases.h"
#include "basVcat.h"

#include <QFile>
#include <QTemporaryDir>

namespace vcat::test {

// A ledger on one engine with the schema, a SQLite report database, a component folder with
// the shipped printdef.rep, and a message recorder.
struct OutputFixture {
    struct Category {
        QString sign;
        QString name;
        QVariant type; // itype; a null QVariant is Null
        int seq;
    };

    // Declared first so it is destroyed last, after the fixture's own handles to the report
    // database whose file lies inside it.
    QTemporaryDir folder;
    std::shared_ptr<data::SqlDatabase> db;
    std::shared_ptr<data::SqlDatabase> report;
    std::shared_ptr<OutputLedger> ledger = std::make_shared<OutputLedger>();
    std::shared_ptr<ScriptedMessages> messages = ScriptedMessages::Install();

    explicit OutputFixture(data::Engine engine) : db(NewTestDatabase(engine))
    {
        ledger::CreateLedgerSchema(*db);
        ledger->reportPath = folder.filePath(QStringLiteral("report.db"));
        report = data::SqlDatabase::OpenOrCreate(ledger->reportPath);
        ledger->ledgerDb = db;
        ledger->workspace = db;
        ledger->reportDb = report;
        basVcat::SetLedger(ledger);
        QFile::copy(QStringLiteral(VCAT_PRINTDEF), folder.filePath(QStringLiteral("printdef.rep")));
        SetComponentFolder(folder.path());
        Template(1, {}, {});
    }

    ~OutputFixture()
    {
        basVcat::ReleaseEditorState();
        SetComponentFolder(QString());
    }

    // The printex row of GLVcat; titleres a null QVariant removes it.
    void Template(const QVariant &titleres, const QVariant &head, const QVariant &tail)
    {
        // Deleting first keeps at most one printex row; with a null titleres the table stays
        // empty, the case in which no template is found.
        db->Execute(QStringLiteral("delete from printex"));
        if (!titleres.isNull())
            db->Execute(QStringLiteral("insert into printex (cSystemName, cTableCode, ititleres, cResPathHead, "
                                       "cResPathtail) values ('GL', 'GLVcat', ?, ?, ?)"),
                        {titleres, head, tail});
    }

    // Each category goes through its own StoreCategories call, in list order, with 0 as the first
    // field.
    void Store(const QList<Category> &categories)
    {
        for (const Category &c : categories)
            StoreCategories(*db, {{0, c.sign, c.name, c.type, c.seq}});
    }

    void StoreCodes(const QString &sign, const QStringList &codes) { test::StoreCodes(*db, sign, codes); }

    bool ReportHasTable(const QString &name) { return report->HasTable(name); }
};

} // namespace vcat::test
