#include "ModalDriver.h"
#include "EditGrid.h"
#include "GridTyping.h"
#include "LedgerInit.h"
#include "LedgerSession.h"
#include "SqlDatabase.h"
#include "clsVcatSet.h"
#include "frmVCAT.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vcat;
using namespace vcat::test;

namespace {

QStringList StoredRows(data::SqlDatabase &db)
{
    QStringList rows;
    auto rs = db.OpenRecordset(QStringLiteral("select cSign, ctext from dsign order by isignseq, cSign"), dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        rows << rs->Fields(QStringLiteral("cSign")).Value.toString() + QLatin1Char('|')
                + rs->Fields(QStringLiteral("ctext")).Value.toString();
    rs->Close();
    return rows;
}

} // namespace

// A SQLite ledger that another writer holds: the row save waits the busy timeout (5 s, set
// per connection by the data layer), then says 3260 with its description; the grid keeps
// the typed row, and once the other writer has let go, leaving the row again saves it.
class BusyLedgerTest : public QObject {
    Q_OBJECT
private slots:
    void rowSaveWaitsThenSaysBusyAndCanBeRetried_data();
    void rowSaveWaitsThenSaysBusyAndCanBeRetried();

private:
    QTemporaryDir m_dir;
    int m_ledgers = 0;
};

void BusyLedgerTest::rowSaveWaitsThenSaysBusyAndCanBeRetried_data()
{
    QTest::addColumn<QString>("journal");
    QTest::newRow("busy: write-ahead log ledger, another connection in a write transaction") << "wal";
    QTest::newRow("busy: rollback-journal ledger, another connection in a write transaction") << "delete";
}

void BusyLedgerTest::rowSaveWaitsThenSaysBusyAndCanBeRetried()
{
    QFETCH(QString, journal);
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("busy%1.sqlite").arg(++m_ledgers));
    ledger::InitDemoLedger(path, ledger::DemoKind::Populated);
    auto other = data::SqlDatabase::Open(path);
    QCOMPARE(other->QueryValue(QStringLiteral("pragma journal_mode=") + journal).toString(), journal);
    const QStringList stored = StoredRows(*other);

    ledger::LedgerSession session = ledger::OpenSession(path, QStringLiteral("demo"), QDate(2026, 1, 15));
    clsVcatSet component;
    component.SetNewZwPub(session.ledger);
    component.SetNewLogin(session.login);
    ModalDriver answerer;
    bool scriptRan = false;
    component.SetWindowOpener([&](EntryWindow) {
        frmVCAT form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *grid = form.findChild<EditGrid *>(QStringLiteral("grdDisMod"));
        QVERIFY(grid);
        grid->SetFocus();
        const auto key = [grid](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { KeyTo(grid, k, m); };
        TypeNewRow(grid, QStringLiteral("Z"), QStringLiteral("N"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(grid->NewRowIndex(), 4);

        // The other writer takes the ledger's write lock and keeps it.
        other->BeginTrans();
        other->Execute(QStringLiteral("update dsign set ctext = ctext where 1 = 0"));
        key(Qt::Key_Up);
        QVERIFY2(answerer.Seen() == QStringList{QStringLiteral("提示|3260 数据被其他用户锁定")},
                 qPrintable(answerer.Seen().join(QLatin1Char('\n'))));
        QCOMPARE(grid->TextMatrix(4, 1), QStringLiteral("Z"));
        QCOMPARE(grid->TextMatrix(4, 2), QStringLiteral("N"));
        QCOMPARE(grid->TextMatrix(4, 0), QString());
        QCOMPARE(grid->NewRowIndex(), 4);

        // It lets go; the user goes back to the row and leaves it again.
        other->Rollback();
        grid->SetRow(4);
        grid->SetFocus();
        key(Qt::Key_Up);
        QCOMPARE(answerer.Seen().size(), 1);
        QCOMPARE(grid->NewRowIndex(), 0);
        QVERIFY(!grid->TextMatrix(4, 0).isEmpty());
        form.close();
        QVERIFY(!form.isVisible());
        scriptRan = true;
    });
    component.RefDirect();

    QVERIFY(scriptRan);
    QCOMPARE(StoredRows(*other), stored + QStringList{QStringLiteral("Z|N")});
    // The failure the user saw is what the host reports when the session ends.
    const auto shown = component.LastFailureShown();
    QVERIFY(shown);
    QCOMPARE(shown->number, 3260);
}

QTEST_MAIN(BusyLedgerTest)
#include "tst_busy_ledger.moc"
