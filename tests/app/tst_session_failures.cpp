#include "HostRun.h"
#include "SqlDatabase.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using vcat::test::HostRun;

// How a session of the host program ends when a window of the component showed a failure:
// the user saw the box, and the exit code says so too. Driven from outside: a trigger in the
// ledger refuses the write, keys are typed as a user would, the windows close themselves.
class SessionFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void failureShownInABoxEndsWithExitOne_data();
    void failureShownInABoxEndsWithExitOne();
    void boxRaisedByTheCloseEndsToo_data();
    void boxRaisedByTheCloseEndsToo();

private:
    QString NewLedger(const QString &engine, bool demo);

    QTemporaryDir m_dir;
    QString m_pgUrl;
    int m_ledgers = 0;
};

namespace {

// A user adds category Z named N and leaves the row, which saves it.
const QString kAddRow = QStringLiteral("Ctrl+I Z Tab N Tab Up");
// On the preset dialog: from the first scheme to 确定, pressed.
const QString kTakePreset = QStringLiteral("Tab Space");

QStringList RefuseInserts(const QString &engine)
{
    if (engine == QLatin1String("sqlite"))
        return {QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON dsign "
                               "BEGIN SELECT RAISE(ABORT, 'no new categories'); END")};
    return {QStringLiteral("CREATE FUNCTION no_insert() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$BEGIN RAISE EXCEPTION 'no new categories'; END$$"),
            QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON dsign FOR EACH ROW EXECUTE FUNCTION no_insert()")};
}

} // namespace

void SessionFailuresTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pgUrl = qEnvironmentVariable("VCAT_TEST_PG_URL");
}

// A ledger of its own for each case: the demo categories, or none (the preset dialog opens).
QString SessionFailuresTest::NewLedger(const QString &engine, bool demo)
{
    return HostRun::InitLedger(engine, QStringLiteral("sf_%1").arg(++m_ledgers), demo ? QStringLiteral("populated") : QString(),
                               m_dir.path(), HostRun::Environment(m_dir.path()));
}

void SessionFailuresTest::failureShownInABoxEndsWithExitOne_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("demo");       // categories present: the editor; else the preset dialog
    QTest::addColumn<bool>("refuse");     // a trigger refuses every new category
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("box");     // the failure box, empty when none may show
    QTest::addColumn<QString>("count");   // how many categories prove what was stored
    QTest::addColumn<int>("stored");

    const QString newRow = QStringLiteral("SELECT count(*) FROM dsign WHERE cSign = 'Z' AND ctext = 'N'");
    const QString all = QStringLiteral("SELECT count(*) FROM dsign");
    const QString saveBox = QStringLiteral("autoclose: QMessageBox [提示] 3000 数据库操作失败");
    const QString presetBox = QStringLiteral("autoclose: QMessageBox [错误信息] 3000 数据库操作失败");
    for (const char *engine : {"sqlite", "postgresql"}) {
        const QString e = QString::fromLatin1(engine);
        QTest::addRow("%s: row save refused by the ledger, session ended after it: exit 1", engine)
            << e << true << true << kAddRow << 1 << saveBox << newRow << 0;
        QTest::addRow("%s: row saved: exit 0", engine) << e << true << false << kAddRow << 0 << QString() << newRow << 1;
        QTest::addRow("%s: preset scheme refused by the ledger, dialog closed after it: exit 1", engine)
            << e << false << true << kTakePreset << 1 << presetBox << all << 0;
        QTest::addRow("%s: preset scheme written: exit 0", engine)
            << e << false << false << kTakePreset << 0 << QString() << all << 1;
    }
}

void SessionFailuresTest::failureShownInABoxEndsWithExitOne()
{
    QFETCH(QString, engine);
    QFETCH(bool, demo);
    QFETCH(bool, refuse);
    QFETCH(QString, keys);
    QFETCH(int, exitCode);
    QFETCH(QString, box);
    QFETCH(QString, count);
    QFETCH(int, stored);
    if (engine == QLatin1String("postgresql") && m_pgUrl.isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("VCAT_TEST_PG_URL is not set");
        QSKIP("VCAT_TEST_PG_URL is not set");
    }
    const QString url = NewLedger(engine, demo);
    QVERIFY(!url.isEmpty());
    if (refuse) {
        auto db = vcat::data::SqlDatabase::Open(url);
        for (const QString &statement : RefuseInserts(engine))
            db->Execute(statement);
    }

    QProcessEnvironment env = HostRun::Environment(m_dir.path());
    env.insert(QStringLiteral("VCAT_AUTOKEYS"), keys);
    const HostRun run = HostRun::Start({QStringLiteral("--ledger"), url, QStringLiteral("--operator"), QStringLiteral("demo")}, env);

    const QStringList boxes = run.Windows().filter(QStringLiteral("QMessageBox"));
    if (box.isEmpty()) {
        QCOMPARE(boxes, QStringList());
        QCOMPARE(run.err, QStringList());
    } else {
        QVERIFY2(boxes.contains(box), qPrintable(run.out.join(QLatin1Char('\n'))));
        // One line that says what the user saw.
        QCOMPARE(run.err, QStringList{QStringLiteral("vcatset: 错误 3000：数据库操作失败")});
    }
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(vcat::data::SqlDatabase::Open(url)->QueryValue(count).toInt(), stored);
}

void SessionFailuresTest::boxRaisedByTheCloseEndsToo_data()
{
    QTest::addColumn<QString>("engine");
    for (const char *engine : {"sqlite", "postgresql"})
        QTest::addRow("%s: new row with a sign and no name, the script closes the editor", engine) << QString::fromLatin1(engine);
}

// The editor's close commits the new row; its check raises a box inside that close. The box is
// reported and closed like any other, the editor goes, the run ends; nothing is stored.
void SessionFailuresTest::boxRaisedByTheCloseEndsToo()
{
    QFETCH(QString, engine);
    if (engine == QLatin1String("postgresql") && m_pgUrl.isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("VCAT_TEST_PG_URL is not set");
        QSKIP("VCAT_TEST_PG_URL is not set");
    }
    const QString url = NewLedger(engine, true);
    QVERIFY(!url.isEmpty());
    QProcessEnvironment env = HostRun::Environment(m_dir.path());
    env.insert(QStringLiteral("VCAT_AUTOCLOSE_MS"), QStringLiteral("500"));
    env.insert(QStringLiteral("VCAT_AUTOKEYS"), QStringLiteral("Ctrl+I Q"));

    const HostRun run = HostRun::Start({QStringLiteral("--ledger"), url}, env);

    QCOMPARE(run.err, QStringList());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.Windows().filter(QStringLiteral("QMessageBox")).filter(QStringLiteral("名称不能为空")).isEmpty(),
             qPrintable(run.out.join(QLatin1Char('\n'))));
    QCOMPARE(vcat::data::SqlDatabase::Open(url)->QueryValue(QStringLiteral("SELECT count(*) FROM dsign WHERE cSign = 'Q'")).toInt(), 0);
}

QTEST_GUILESS_MAIN(SessionFailuresTest)
#include "tst_session_failures.moc"
