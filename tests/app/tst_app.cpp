#include "HostRun.h"
#include "LedgerSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using vcat::test::HostRun;

// The host program end to end: which window opens, refusals and the one-line failures.
class AppTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opensWindow_data();
    void opensWindow();
    void refusesBeforeAnyWindow_data();
    void refusesBeforeAnyWindow();
    void functionLock_data();
    void functionLock();
    void badLedgerIsOneLine_data();
    void badLedgerIsOneLine();
    void firstRunMakesAnEmptyDemoLedger();
    void noDisplayIsOneLine();

private:
    QString Ledger(const QString &engine, const QString &kind);
    void AddEngineRows(const char *name, const std::function<void(QTestData &)> &row);

    QTemporaryDir m_dir;
    QString m_pgUrl;
    QMap<QString, QString> m_ledgers; // "engine/kind" -> url
};

// PostgreSQL rows need the test server: without one they fail in CI and are skipped elsewhere.
#define REQUIRE_SERVER_FOR(engine)                                                               \
    do {                                                                                         \
        if ((engine) == QLatin1String("postgresql") && m_pgUrl.isEmpty()) {                      \
            if (qEnvironmentVariableIsSet("CI"))                                                 \
                QFAIL("VCAT_TEST_PG_URL is not set");                                            \
            QSKIP("VCAT_TEST_PG_URL is not set");                                                \
        }                                                                                        \
    } while (false)

namespace {

const QString kPresets = QStringLiteral("autoclose: vcat::frmVCATFill ");
const QString kEditor = QStringLiteral("autoclose: vcat::frmVCAT [凭证类别]");

} // namespace

void AppTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pgUrl = qEnvironmentVariable("VCAT_TEST_PG_URL");
}

// A demo ledger of the kind, made once per run through "vcatset init".
QString AppTest::Ledger(const QString &engine, const QString &kind)
{
    const QString key = engine + QLatin1Char('/') + kind;
    if (m_ledgers.contains(key))
        return m_ledgers.value(key);
    QString url;
    if (engine == QLatin1String("sqlite")) {
        url = QStringLiteral("sqlite:") + m_dir.filePath(kind + QStringLiteral(".sqlite"));
    } else {
        QUrl pg(m_pgUrl);
        pg.setPath(QStringLiteral("/vcat_app_%1_%2").arg(QCoreApplication::applicationPid()).arg(kind));
        url = pg.toString();
    }
    const HostRun init = HostRun::Start({QStringLiteral("init"), QStringLiteral("--ledger"), url,
                                         QStringLiteral("--demo"), kind},
                                        HostRun::Environment(m_dir.path()));
    if (init.exitCode != 0)
        qWarning() << init.err;
    m_ledgers.insert(key, init.exitCode == 0 ? url : QString());
    return m_ledgers.value(key);
}

void AppTest::AddEngineRows(const char *name, const std::function<void(QTestData &)> &row)
{
    for (const char *engine : {"sqlite", "postgresql"})
        row(QTest::addRow("%s: %s", engine, name) << QString::fromLatin1(engine));
}

void AppTest::opensWindow_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");

    AddEngineRows("refdirect, dsign empty: preset dialog", [](QTestData &r) {
        r << QStringLiteral("empty") << QStringLiteral("refdirect") << kPresets;
    });
    AddEngineRows("refdirect, categories present: editor", [](QTestData &r) {
        r << QStringLiteral("populated") << QStringLiteral("refdirect") << kEditor;
    });
    AddEngineRows("showform, dsign empty: preset dialog", [](QTestData &r) {
        r << QStringLiteral("empty") << QStringLiteral("showform") << kPresets;
    });
    AddEngineRows("showform, categories present: editor", [](QTestData &r) {
        r << QStringLiteral("populated") << QStringLiteral("showform") << kEditor;
    });
}

void AppTest::opensWindow()
{
    QFETCH(QString, engine);
    QFETCH(QString, kind);
    QFETCH(QString, entry);
    QFETCH(QString, window);
    REQUIRE_SERVER_FOR(engine);
    const QString url = Ledger(engine, kind);
    QVERIFY(!url.isEmpty());

    const HostRun run = HostRun::Start({QStringLiteral("--ledger"), url, QStringLiteral("--entry"), entry},
                                       HostRun::Environment(m_dir.path()));

    QCOMPARE(run.err, QStringList());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.Windows().size(), 1);
    QVERIFY2(run.Windows().first().startsWith(window), qPrintable(run.Windows().first()));
}

void AppTest::refusesBeforeAnyWindow_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("args"); // %1 stands for the populated ledger's url
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outLine"); // the one window line, a pattern; empty: none
    QTest::addColumn<QString>("errLine"); // the one stderr line, a pattern; empty: none

    AddEngineRows("guest has no right: the rights message, exit 3", [](QTestData &r) {
        r << QStringList{QStringLiteral("--ledger"), QStringLiteral("%1"), QStringLiteral("--operator"),
                         QStringLiteral("guest")}
          << 3 << QStringLiteral("^autoclose: QMessageBox \\[网络信息\\] 您没有执行\\[.+\\]功能的权限！$")
          << QString();
    });
    AddEngineRows("unknown operator: one line, exit 1", [](QTestData &r) {
        r << QStringList{QStringLiteral("--ledger"), QStringLiteral("%1"), QStringLiteral("--operator"),
                         QStringLiteral("nobody")}
          << 1 << QString() << QStringLiteral("^vcatset: .*nobody");
    });
    AddEngineRows("bad entry way: usage, exit 2", [](QTestData &r) {
        r << QStringList{QStringLiteral("--ledger"), QStringLiteral("%1"), QStringLiteral("--entry"),
                         QStringLiteral("other")}
          << 2 << QString() << QStringLiteral("^vcatset: --entry");
    });
}

void AppTest::refusesBeforeAnyWindow()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, outLine);
    QFETCH(QString, errLine);
    REQUIRE_SERVER_FOR(engine);
    const QString url = Ledger(engine, QStringLiteral("populated"));
    QVERIFY(!url.isEmpty());
    args.replaceInStrings(QStringLiteral("%1"), url);

    const HostRun run = HostRun::Start(args, HostRun::Environment(m_dir.path()));

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.Windows().size(), outLine.isEmpty() ? 0 : 1);
    if (!outLine.isEmpty())
        QVERIFY2(run.Windows().first().contains(QRegularExpression(outLine)), qPrintable(run.Windows().first()));
    QCOMPARE(run.err.size(), errLine.isEmpty() ? 0 : 1);
    if (!errLine.isEmpty())
        QVERIFY2(run.err.first().contains(QRegularExpression(errLine)), qPrintable(run.err.first()));
}

void AppTest::functionLock_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("heldElsewhere");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("window");

    AddEngineRows("lock held by another session: its LastMessage under 提示信息, exit 3", [](QTestData &r) {
        r << true << 3 << QStringLiteral("autoclose: QMessageBox [提示信息] ");
    });
    AddEngineRows("lock free: editor, and after it closes the lock can be taken again", [](QTestData &r) {
        r << false << 0 << kEditor;
    });
}

void AppTest::functionLock()
{
    QFETCH(QString, engine);
    QFETCH(bool, heldElsewhere);
    QFETCH(int, exitCode);
    QFETCH(QString, window);
    REQUIRE_SERVER_FOR(engine);
    const QString url = Ledger(engine, QStringLiteral("populated"));
    QVERIFY(!url.isEmpty());
    auto other = vcat::ledger::OpenSession(url, QStringLiteral("demo"));
    QString code = QStringLiteral("AS026");
    if (heldElsewhere)
        QCOMPARE(other.login->TaskAccess(code, -1, 0), vcat::HostTrue);

    const HostRun run = HostRun::Start({QStringLiteral("--ledger"), url}, HostRun::Environment(m_dir.path()));

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.Windows().size(), 1);
    QVERIFY2(run.Windows().first().startsWith(window), qPrintable(run.Windows().first()));
    if (!heldElsewhere)
        QCOMPARE(other.login->TaskAccess(code, -1, 0), vcat::HostTrue);
    other.login->TaskAccess(code, 0, 0);
}

void AppTest::badLedgerIsOneLine_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("where"); // sqlite: a file name; postgresql: a database name
    QTest::addColumn<QByteArray>("content"); // sqlite: what the file holds; null: no file

    QTest::newRow("sqlite: no such file, none created") << QStringLiteral("sqlite")
                                                         << QStringLiteral("missing.sqlite") << QByteArray();
    QTest::newRow("sqlite: not a database") << QStringLiteral("sqlite") << QStringLiteral("notes.txt")
                                            << QByteArray("not a database at all\n");
    QTest::newRow("sqlite: an empty database, not a ledger")
        << QStringLiteral("sqlite") << QStringLiteral("blank.sqlite") << QByteArray("");
    QTest::newRow("postgresql: no such database, none created")
        << QStringLiteral("postgresql") << QStringLiteral("vcat_app_missing") << QByteArray();
    QTest::newRow("postgresql: a database without a ledger")
        << QStringLiteral("postgresql") << QStringLiteral("postgres") << QByteArray();
}

void AppTest::badLedgerIsOneLine()
{
    QFETCH(QString, engine);
    QFETCH(QString, where);
    QFETCH(QByteArray, content);
    QString url;
    if (engine == QLatin1String("sqlite")) {
        const QString file = m_dir.filePath(where);
        if (!content.isNull()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        url = QStringLiteral("sqlite:") + file;
    } else {
        REQUIRE_SERVER_FOR(engine);
        QUrl pg(m_pgUrl);
        pg.setPath(QLatin1Char('/') + where);
        url = pg.toString();
    }

    const HostRun run = HostRun::Start({QStringLiteral("--ledger"), url}, HostRun::Environment(m_dir.path()));

    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.size(), 1);
    QVERIFY(run.Windows().isEmpty());
    if (engine == QLatin1String("sqlite") && content.isNull())
        QVERIFY(!QFile::exists(m_dir.filePath(where)));
    if (engine == QLatin1String("postgresql") && where != QLatin1String("postgres")) {
        // Asking again still finds no database: the first run created none.
        const HostRun again = HostRun::Start({QStringLiteral("--ledger"), url}, HostRun::Environment(m_dir.path()));
        QCOMPARE(again.err, run.err);
    }
}

void AppTest::firstRunMakesAnEmptyDemoLedger()
{
    QTemporaryDir home;
    const QProcessEnvironment env = HostRun::Environment(home.path());

    const HostRun first = HostRun::Start({}, env);

    QCOMPARE(first.err, QStringList());
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.Windows().size(), 1);
    QVERIFY(first.Windows().first().startsWith(kPresets));
    QVERIFY(QFile::exists(home.filePath(QStringLiteral("vcatset/demo-ledger.sqlite"))));
}

void AppTest::noDisplayIsOneLine()
{
    QProcessEnvironment env = HostRun::Environment(m_dir.path());
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    QTemporaryDir home;
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());

    const HostRun run = HostRun::Start({}, env);

    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.size(), 1);
    QVERIFY(run.err.first().startsWith(QStringLiteral("vcatset: no display")));
    QVERIFY(run.Windows().isEmpty());
    // Nothing was written: not even the demo ledger.
    QVERIFY(QDir(home.path()).isEmpty());
}

QTEST_GUILESS_MAIN(AppTest)
#include "tst_app.moc"
