/*
 * Checks, for each engine, that nested TransactionScope objects each unwind only their own level.
 * An inner scope may commit, let a failure escape, swallow a failure and then have its Commit
 * refused, or end without Commit. In every case the outer scope still commits its own row and the
 * connection stays usable. A second test shows that a failure at the outer level also undoes what
 * an inner scope had committed. Each run uses a fresh CategoryTables database whose dsign rows are
 * added through Add or through an open recordset.
 */
#include "CategoryTables.h"
#include "DataCases.h"

#include "Database.h"

#include <QTest>

using vcat::DataError;
using vcat::TransactionScope;
using vcat::data::Engine;
using vcat::test::CategoryTables;
using vcat::test::ErrorOf;
namespace Err = vcat::DataErrorNumber;

namespace {

// Picks how the inner scope in nestedScopes ends; the expected innerError and stored rows are
// derived from it.
enum class Inner {
    Commits,          // the inner scope commits its own row
    FailureEscapes,   // a failing statement leaves the inner scope; the outer code catches it
    FailureSwallowed, // the inner code catches the failing statement, its Commit() then refuses
    Abandoned,        // the inner scope ends without Commit() and without a failure
};

} // namespace

// Registering the type is what lets Inner be used as a QTest data column.
Q_DECLARE_METATYPE(Inner)

// Nested scopes: each one unwinds exactly its own level, whatever happens inside it.
class tst_Transactions : public QObject {
    Q_OBJECT

private slots:
    void nestedScopes_data();
    void nestedScopes();
    void outerFailureUndoesCommittedInner_data();
    void outerFailureUndoesCommittedInner();
};

// Each outcome is added once per engine, with the engine's name as a row-name suffix. Only the
// Commits outcome keeps the inner row.
void tst_Transactions::nestedScopes_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<Inner>("inner");
    QTest::addColumn<QStringList>("stored");
    const QStringList both{QStringLiteral("外"), QStringLiteral("内")};
    const QStringList outer{QStringLiteral("外")};
    vcat::test::ForEachEngine([&](Engine e, const QByteArray &name) {
        QTest::addRow("inner success, both commit/%s", name.constData()) << e << Inner::Commits << both;
        QTest::addRow("inner failure escapes, outer commits its own/%s", name.constData())
            << e << Inner::FailureEscapes << outer;
        QTest::addRow("inner failure caught, inner commit refused, outer commits its own/%s", name.constData())
            << e << Inner::FailureSwallowed << outer;
        QTest::addRow("inner abandoned, outer commits its own/%s", name.constData()) << e << Inner::Abandoned << outer;
    });
}

void tst_Transactions::nestedScopes()
{
    QFETCH(Engine, engine);
    QFETCH(Inner, inner);
    QFETCH(QStringList, stored);
    VCAT_REQUIRE_ENGINE(engine);
    CategoryTables t(vcat::test::NewTestDatabase(engine));
    // This first row, with isignseq 1, exists before any scope opens. The later reread filters it
    // out with isignseq > 1, and the counts add it back as +1.
    t.Add(QStringLiteral("记"), 1, QStringLiteral("before"));
    // The dynaset is opened before the scopes, so the inner row written through it has to join the
    // inner transaction level.
    auto rs = t.db->OpenRecordset(QStringLiteral("select * from dsign order by isignseq"), vcat::dbOpenDynaset);
    int innerError = 0;
    {
        TransactionScope outerScope(*t.db);
        t.Add(QStringLiteral("外"), 2, QStringLiteral("outer"));
        try {
            TransactionScope innerScope(*t.db);
            rs->AddNew();
            rs->Collect(QStringLiteral("cSign"), QStringLiteral("内"));
            rs->Collect(QStringLiteral("isignseq"), 3);
            rs->Update();
            // Repeating the sign of the first row makes this Add throw DuplicateKey. The inner
            // scope is destroyed on the way out, before the catch runs.
            if (inner == Inner::FailureEscapes)
                t.Add(QStringLiteral("记"), 9, QStringLiteral("duplicate"));
            // ErrorOf keeps the failure inside the inner code. The later Commit is then refused by
            // throwing DuplicateKey, which is what puts that number in innerError for this case.
            if (inner == Inner::FailureSwallowed)
                QCOMPARE(ErrorOf([&] { t.Add(QStringLiteral("记"), 9, QStringLiteral("duplicate")); }), Err::DuplicateKey);
            if (inner != Inner::Abandoned)
                innerScope.Commit();
        } catch (const DataError &e) {
            innerError = e.Number();
        }
        // Whatever the inner scope did, the outer level must still be open here.
        QVERIFY(t.db->InTransaction());
        // An ErrorOf result of 0 means the outer Commit threw nothing.
        QCOMPARE(ErrorOf([&] { outerScope.Commit(); }), 0);
    }
    // Commits and Abandoned end without a throw. FailureEscapes throws from the Add, and
    // FailureSwallowed throws from the refused Commit.
    QCOMPARE(innerError, inner == Inner::Commits || inner == Inner::Abandoned ? 0 : Err::DuplicateKey);
    QVERIFY(!t.db->InTransaction());

    QStringList seen;
    auto reread = t.db->OpenRecordset(QStringLiteral("select * from dsign where isignseq > 1 order by isignseq"),
                                      vcat::dbOpenSnapshot);
    for (; !reread->Eof(); reread->MoveNext())
        seen << reread->Fields(QStringLiteral("cSign")).Value.toString();
    QCOMPARE(seen, stored);
    // For Commits the count is 2 + 1 = 3, and for the other outcomes it is 1 + 1 = 2.
    QCOMPARE(t.Count(QStringLiteral("dsign")), stored.size() + 1);
    // The open set shows what the database kept.
    QCOMPARE(rs->RecordCount(), inner == Inner::Commits ? 2 : 1);
    // The connection goes on working at the outer level.
    t.Add(QStringLiteral("付"), 5, QStringLiteral("after"));
    // The Add above runs outside any scope and is kept, raising the total by one.
    QCOMPARE(t.Count(QStringLiteral("dsign")), stored.size() + 2);
}

void tst_Transactions::outerFailureUndoesCommittedInner_data()
{
    QTest::addColumn<Engine>("engine");
    vcat::test::ForEachEngine([](Engine e, const QByteArray &name) {
        QTest::addRow("outer failure after inner commit/%s", name.constData()) << e;
    });
}

// The inner scope commits row 2, then the outer level hits a duplicate sign before its own Commit.
// Unwinding the outer scope must also drop the inner row, leaving only the first row.
void tst_Transactions::outerFailureUndoesCommittedInner()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    CategoryTables t(vcat::test::NewTestDatabase(engine));
    t.Add(QStringLiteral("记"), 1, QStringLiteral("before"));
    int outerError = 0;
    try {
        TransactionScope outerScope(*t.db);
        {
            TransactionScope innerScope(*t.db);
            t.Add(QStringLiteral("内"), 2, QStringLiteral("inner"));
            innerScope.Commit();
        }
        t.Add(QStringLiteral("记"), 3, QStringLiteral("duplicate"));
        outerScope.Commit();
    } catch (const DataError &e) {
        outerError = e.Number();
    }
    QCOMPARE(outerError, Err::DuplicateKey);
    QVERIFY(!t.db->InTransaction());
    QCOMPARE(t.Count(QStringLiteral("dsign")), 1);
}

QTEST_GUILESS_MAIN(tst_Transactions)
#include "tst_transactions.moc"
