/*
 * Tests the vcatset program from outside, running it as a child process through HostRun against
 * SQLite ledgers and, when VCAT_TEST_PG_URL is set, PostgreSQL ones. Ledger makes demo ledgers
 * once per run and caches them in m_ledgers; cases that change a ledger take a FreshLedger or a
 * copy of their own. Cases check the exit code, the window lines the automation hook prints and
 * vcatset's stderr lines, and many also check that nothing was written. AddEngineRows adds one row
 * per engine, and REQUIRE_SERVER_FOR skips or fails PostgreSQL rows when no server is configured.
 */
#include "ConnectionUrl.h"
#include "HostRun.h"
#include "LedgerSession.h"
#include "SqlDatabase.h"
#include "TestDatabases.h"

#include <QFile>
#include <QTemporaryDir>
#include <QCryptographicHash>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>
#include <QtTest>

using vcat::test::HostRun;

// The host program end to end: which window opens, refusals and the one-line failures.
class AppTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every case; a failure here ends the whole test run.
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
    void badArgumentsAreOneLine_data();
    void badArgumentsAreOneLine();
    void argumentsTheLedgerRefuses_data();
    void argumentsTheLedgerRefuses();
    void helpSpeaksChinese_data();
    void helpSpeaksChinese();
    void usageNamesEveryOption_data();
    void usageNamesEveryOption();
    void qtOptionsStillWork_data();
    void qtOptionsStillWork();
    void initLeavesWhatIsThereAlone();
    void parallelInitsKeepOneLedger_data();
    void parallelInitsKeepOneLedger();
    void operatorNamesAreQuotedAndCut();
    void publicConnectIsWarned();
    void endedSessionLeavesOnlyOwnLines();
    void checkThatCannotBeMadeIsAFailure_data();
    void checkThatCannotBeMadeIsAFailure();
    void readOnlyLedgerRefusesTheEditor_data();
    void readOnlyLedgerRefusesTheEditor();

private:
    // Cached by engine and kind, so cases that only read share one ledger.
    QString Ledger(const QString &engine, const QString &kind);
    // Not cached: each name gives a ledger of its own that a case may change.
    QString FreshLedger(const QString &engine, const QString &name);
    void AddEngineRows(const char *name, const std::function<void(QTestData &)> &row);

    // Holds the sqlite ledgers and the data home of most runs; it lives as long as the test
    // object, so cached ledger urls stay valid for every case.
    QTemporaryDir m_dir;
    // Empty when no server is configured; REQUIRE_SERVER_FOR decides from it whether a PostgreSQL
    // row runs.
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

// Window lines begin with these prefixes. kPresets ends in a space, so it matches the preset
// dialog's class exactly and not a longer name that begins the same way.
const QString kPresets = QStringLiteral("autoclose: vcat::frmVCATFill ");
// kEditor includes the window title in brackets, so only the editor window with that caption
// matches.
const QString kEditor = QStringLiteral("autoclose: vcat::frmVCAT [凭证类别]");

} // namespace

void AppTest::initTestCase()
{
    // Every run writes under m_dir, so a temporary folder that could not be made stops all cases
    // at once.
    QVERIFY(m_dir.isValid());
    m_pgUrl = qEnvironmentVariable("VCAT_TEST_PG_URL");
}

// A demo ledger of the kind, made once per run through "vcatset init".
QString AppTest::Ledger(const QString &engine, const QString &kind)
{
    const QString key = engine + QLatin1Char('/') + kind;
    // The kind serves as both the ledger's name and its demo kind, e.g. sqlite/populated becomes
    // populated.sqlite in m_dir made with --demo populated. A failed init caches an empty url, so
    // later cases each fail on their own QVERIFY instead of trying init again.
    if (!m_ledgers.contains(key))
        m_ledgers.insert(key, HostRun::InitLedger(engine, kind, kind, m_dir.path(), HostRun::Environment(m_dir.path())));
    return m_ledgers.value(key);
}

// A new empty demo ledger of its own, for a case that changes what it holds.
QString AppTest::FreshLedger(const QString &engine, const QString &name)
{
    // An empty demo passes no --demo to init.
    return HostRun::InitLedger(engine, name, QString(), m_dir.path(), HostRun::Environment(m_dir.path()));
}

void AppTest::AddEngineRows(const char *name, const std::function<void(QTestData &)> &row)
{
    // Each call adds two rows with the engine column filled and the rest left to row, e.g. name X
    // gives "sqlite: X" and "postgresql: X".
    for (const char *engine : {"sqlite", "postgresql"})
        row(QTest::addRow("%s: %s", engine, name) << QString::fromLatin1(engine));
}

void AppTest::opensWindow_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");

    // Across the four row pairs the window depends on the ledger's content and not on the entry
    // way: an empty dsign leads to the preset dialog, a populated one to the editor.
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
    // Comes after QFETCH because it needs the engine; its QSKIP or QFAIL ends only this row.
    REQUIRE_SERVER_FOR(engine);
    const QString url = Ledger(engine, kind);
    QVERIFY(!url.isEmpty());

    const HostRun run = HostRun::Start({QStringLiteral("--ledger"), url, QStringLiteral("--entry"), entry},
                                       HostRun::Environment(m_dir.path()));

    // Checked first, so a failed run shows vcatset's own lines; Qt's notices are already filtered
    // out of err.
    QCOMPARE(run.err, QStringList());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.Windows().size(), 1);
    // startsWith lets the window line carry more after the prefix, and the message shows the
    // actual line when it does not match.
    QVERIFY2(run.Windows().first().startsWith(window), qPrintable(run.Windows().first()));
}

void AppTest::refusesBeforeAnyWindow_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("args"); // %1 stands for the populated ledger's url
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outLine"); // the one window line, a pattern; empty: none
    QTest::addColumn<QString>("errLine"); // the one stderr line, a pattern; empty: none

    // Exit 3 is a refusal the user saw in a box; the stderr line says the same with the operator's
    // name.
    AddEngineRows("guest has no right: the rights message, exit 3", [](QTestData &r) {
        r << QStringList{QStringLiteral("--ledger"), QStringLiteral("%1"), QStringLiteral("--operator"),
                         QStringLiteral("guest")}
          << 3 << QStringLiteral("^autoclose: QMessageBox \\[网络信息\\] 您没有执行\\[.+\\]功能的权限！$")
          << QStringLiteral("^vcatset: 操作员\\[guest\\]没有\\[凭证类别\\]功能的权限。$");
    });
    // An unknown operator gets a four-digit numbered error on stderr, no window, and exit 1.
    AddEngineRows("unknown operator: one line with the error number, exit 1", [](QTestData &r) {
        r << QStringList{QStringLiteral("--ledger"), QStringLiteral("%1"), QStringLiteral("--operator"),
                         QStringLiteral("nobody")}
          << 1 << QString() << QStringLiteral("^vcatset: 错误 [0-9]{4}：.*nobody");
    });
    AddEngineRows("showform, guest has no right: the rights message, exit 3", [](QTestData &r) {
        r << QStringList{QStringLiteral("--ledger"), QStringLiteral("%1"), QStringLiteral("--operator"),
                         QStringLiteral("guest"), QStringLiteral("--entry"), QStringLiteral("showform")}
          << 3 << QStringLiteral("^autoclose: QMessageBox \\[网络信息\\] 您没有执行\\[凭证类别\\]功能的权限！$")
          << QStringLiteral("^vcatset: 操作员\\[guest\\]没有\\[凭证类别\\]功能的权限。$");
    });
    // A bad argument is exit 2 with one line and no window, before the ledger is even opened.
    AddEngineRows("bad entry way: one line, exit 2", [](QTestData &r) {
        r << QStringList{QStringLiteral("--ledger"), QStringLiteral("%1"), QStringLiteral("--entry"),
                         QStringLiteral("other")}
          << 2 << QString() << QStringLiteral("^vcatset: 参数错误：--entry");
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
    // The url is put in only now, because the ledger is made when the row runs and not when the
    // data is built.
    args.replaceInStrings(QStringLiteral("%1"), url);

    const HostRun run = HostRun::Start(args, HostRun::Environment(m_dir.path()));

    QCOMPARE(run.exitCode, exitCode);
    // Zero or exactly one window, so a second box after the refusal fails the row.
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
    // A second session on the same ledger as operator demo, opened in this test process, holds the
    // lock or checks afterwards that it is free.
    auto other = vcat::ledger::OpenSession(url, QStringLiteral("demo"));
    QString code = QStringLiteral("AS026");
    // Taking the lock in this session before the run makes the program find it held.
    if (heldElsewhere)
        QCOMPARE(other.login->TaskAccess(code, -1, 0), vcat::HostTrue);

    const HostRun run = HostRun::Start({QStringLiteral("--ledger"), url}, HostRun::Environment(m_dir.path()));

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.Windows().size(), 1);
    // For a held lock the stderr line below is the box's text: section after "] " drops the
    // "autoclose: QMessageBox [title]" head, e.g. "autoclose: QMessageBox [t] X" gives "X".
    QVERIFY2(run.Windows().first().startsWith(window), qPrintable(run.Windows().first()));
    // A refusal shown in the window is said on stderr too, in the box's words.
    if (heldElsewhere)
        QCOMPARE(run.err, QStringList{QStringLiteral("vcatset: ") + run.Windows().first().section(QStringLiteral("] "), 1)});
    else
        QCOMPARE(run.err, QStringList());
    // Taking the lock after the run succeeds only if the program gave it up when the editor
    // closed.
    if (!heldElsewhere)
        QCOMPARE(other.login->TaskAccess(code, -1, 0), vcat::HostTrue);
    // Releases the lock so later rows and cases on the cached ledger find it free.
    other.login->TaskAccess(code, 0, 0);
}

void AppTest::badLedgerIsOneLine_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("where"); // sqlite: a file name; postgresql: a database name
    QTest::addColumn<QByteArray>("content"); // sqlite: what the file holds; null: no file
    QTest::addColumn<QString>("says"); // what the line tells the user

    QTest::newRow("sqlite: no such file, none created, says how to make one")
        << QStringLiteral("sqlite") << QStringLiteral("missing.sqlite") << QByteArray()
        << QStringLiteral("不存在；新建账套请用 vcatset init --ledger ");
    QTest::newRow("sqlite: not a database, says so") << QStringLiteral("sqlite") << QStringLiteral("notes.txt")
                                                     << QByteArray("not a database at all\n")
                                                     << QStringLiteral("文件不是 SQLite 数据库");
    QTest::newRow("sqlite: an empty database, not a ledger")
        << QStringLiteral("sqlite") << QStringLiteral("blank.sqlite") << QByteArray("") << QStringLiteral("不是账套数据库");
    QTest::newRow("postgresql: no such database, none created")
        << QStringLiteral("postgresql") << QStringLiteral("vcat_app_missing") << QByteArray()
        << QStringLiteral("无法打开数据库");
    QTest::newRow("postgresql: a database without a ledger")
        << QStringLiteral("postgresql") << QStringLiteral("postgres") << QByteArray() << QStringLiteral("不是账套数据库");
}

void AppTest::badLedgerIsOneLine()
{
    QFETCH(QString, engine);
    QFETCH(QString, where);
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    QString url;
    if (engine == QLatin1String("sqlite")) {
        const QString file = m_dir.filePath(where);
        // A null content means no file at all, while QByteArray("") writes an empty file; the
        // first and third rows depend on that difference.
        if (!content.isNull()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        url = QStringLiteral("sqlite:") + file;
    } else {
        REQUIRE_SERVER_FOR(engine);
        url = vcat::test::WithDatabase(m_pgUrl, where);
    }

    const HostRun run = HostRun::Start({QStringLiteral("--ledger"), url}, HostRun::Environment(m_dir.path()));

    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.size(), 1);
    // Each bad ledger yields one numbered error line, exit 1 and no window.
    QVERIFY2(run.err.first().contains(QRegularExpression(QStringLiteral("^vcatset: 错误 [0-9]{4}："))),
             qPrintable(run.err.first()));
    QVERIFY2(run.err.first().contains(says), qPrintable(run.err.first()));
    QVERIFY(run.Windows().isEmpty());
    // The missing file must still be missing, so reporting it created nothing.
    if (engine == QLatin1String("sqlite") && content.isNull())
        QVERIFY(!QFile::exists(m_dir.filePath(where)));
    // The postgres row is left out because that database exists; for the others a second run
    // proves the first one created nothing.
    if (engine == QLatin1String("postgresql") && where != QLatin1String("postgres")) {
        // Asking again still finds no database: the first run created none.
        const HostRun again = HostRun::Start({QStringLiteral("--ledger"), url}, HostRun::Environment(m_dir.path()));
        QCOMPARE(again.err, run.err);
    }
}

void AppTest::firstRunMakesAnEmptyDemoLedger()
{
    // A fresh data home with no ledger in it, so this run is the first.
    QTemporaryDir home;
    const QProcessEnvironment env = HostRun::Environment(home.path());

    // No arguments at all: the program takes its default ledger under XDG_DATA_HOME.
    const HostRun first = HostRun::Start({}, env);

    QCOMPARE(first.err, QStringList());
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.Windows().size(), 1);
    QVERIFY(first.Windows().first().startsWith(kPresets));
    // The default ledger lies at vcatset/demo-ledger.sqlite under the data home, and the preset
    // dialog opened on it.
    QVERIFY(QFile::exists(home.filePath(QStringLiteral("vcatset/demo-ledger.sqlite"))));
}

void AppTest::noDisplayIsOneLine()
{
    QProcessEnvironment env = HostRun::Environment(m_dir.path());
    // With no platform variable and no display, the program has nowhere to show a window.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    QTemporaryDir home;
    // A data home of its own, so the emptiness check below sees only what this run wrote.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());

    const HostRun run = HostRun::Start({}, env);

    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.size(), 1);
    QVERIFY2(run.err.first().startsWith(QStringLiteral("vcatset: 没有可用的显示")), qPrintable(run.err.first()));
    QVERIFY(run.Windows().isEmpty());
    // Nothing was written: not even the demo ledger.
    QVERIFY(QDir(home.path()).isEmpty());
}

void AppTest::badArgumentsAreOneLine_data()
{
    QTest::addColumn<QStringList>("args"); // %d stands for a folder of the case's own

    // Every row must fail before anything is opened, whether the words belong to the window run or
    // to a command.
    QTest::newRow("open: single-dash long option is refused, not swallowed")
        << QStringList{"-ledger", "%d/x.sqlite"};
    QTest::newRow("open: single-dash word of no option") << QStringList{"-xyz"};
    QTest::newRow("open: extra positional argument") << QStringList{"stray"};
    QTest::newRow("open: unknown option") << QStringList{"--sorted"};
    QTest::newRow("open: option without its value") << QStringList{"--ledger"};
    QTest::newRow("open: option given twice") << QStringList{"--operator", "demo", "--operator", "guest"};
    QTest::newRow("open: date with text after it") << QStringList{"--date", "2026-01-01x"};
    QTest::newRow("open: date with a time") << QStringList{"--date", "2026-01-01T10:00"};
    QTest::newRow("open: date not in the calendar") << QStringList{"--date", "2026-02-30"};
    QTest::newRow("open: date without leading zeros") << QStringList{"--date", "2026-1-5"};
    // /dev/null, /dev/zero, the FIFO and the folder are existing paths that are not regular files,
    // so none may be taken as a ledger.
    QTest::newRow("open: a device as the ledger") << QStringList{"--ledger", "/dev/null"};
    QTest::newRow("init: in-memory database") << QStringList{"init", "--ledger", ":memory:"};
    QTest::newRow("init: in-memory database, sqlite: form") << QStringList{"init", "--ledger", "sqlite::memory:"};
    QTest::newRow("init: a device as the ledger") << QStringList{"init", "--ledger", "/dev/zero"};
    // %d/fifo is made by the test function before each run.
    QTest::newRow("init: a FIFO as the ledger") << QStringList{"init", "--ledger", "%d/fifo"};
    QTest::newRow("init: a folder as the ledger") << QStringList{"init", "--ledger", "%d"};
    QTest::newRow("init: no ledger") << QStringList{"init", "--demo", "empty"};
    QTest::newRow("init: unknown demo kind") << QStringList{"init", "--ledger", "%d/x.sqlite", "--demo", "full"};
    QTest::newRow("init: extra positional argument") << QStringList{"init", "--ledger", "%d/x.sqlite", "more"};
    QTest::newRow("init: single-dash long option") << QStringList{"init", "-ledger", "%d/x.sqlite"};
    QTest::newRow("list: single-dash long option") << QStringList{"list", "-ledger", "%d/x.sqlite"};
    QTest::newRow("list: no ledger") << QStringList{"list"};
    QTest::newRow("audit: a period that is no number") << QStringList{"audit", "--ledger", "%d/x.sqlite", "--period", "x"};
    QTest::newRow("history: unknown option") << QStringList{"history", "--ledger", "%d/x.sqlite", "--sorted"};
    QTest::newRow("import: no source") << QStringList{"import", "--ledger", "%d/x.sqlite"};
    QTest::newRow("print: no file") << QStringList{"print", "--ledger", "%d/x.sqlite"};
    QTest::newRow("export: file option without its value") << QStringList{"export", "--ledger", "%d/x.sqlite", "--xlsx"};
    QTest::newRow("book: no file") << QStringList{"book", "--ledger", "%d/x.sqlite"};
}

void AppTest::badArgumentsAreOneLine()
{
    QFETCH(QStringList, args);
    QTemporaryDir home;
    QTemporaryDir work;
    // The FIFO is made for every row, so the final listing always expects exactly it; mode 0600
    // keeps it to this account.
    QVERIFY(::mkfifo(QFile::encodeName(work.filePath(QStringLiteral("fifo"))).constData(), 0600) == 0);
    args.replaceInStrings(QStringLiteral("%d"), work.path());

    const HostRun run = HostRun::Start(args, HostRun::Environment(home.path()));

    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.size(), 1);
    QVERIFY2(run.err.first().startsWith(QStringLiteral("vcatset: 参数错误：")), qPrintable(run.err.first()));
    // The line sends the user to the help of the command given, where its options are.
    static const QStringList commands{"init", "list", "audit", "history", "import", "print", "export", "book"};
    // For a first argument that is a command the help is that command's own, e.g. init --demo
    // empty expects "（用法见 vcatset init --help）"; for anything else it is the general vcatset
    // --help.
    const QString help = commands.contains(args.first()) ? QStringLiteral("vcatset %1 --help").arg(args.first())
                                                         : QStringLiteral("vcatset --help");
    QVERIFY2(run.err.first().endsWith(QStringLiteral("（用法见 %1）").arg(help)), qPrintable(run.err.first()));
    QVERIFY(run.Windows().isEmpty());
    // Nothing was opened or made: no demo ledger, no ledger file.
    QVERIFY(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // Hidden entries count in both checks, and System lets the FIFO show in the listing; it must
    // be the only entry, so no ledger, journal or temporary file was left.
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("fifo")});
}

void AppTest::argumentsTheLedgerRefuses_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("args"); // %1 stands for the populated ledger's url
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errLine"); // a pattern; empty: no line

    // This row needs no ledger and no server, so it has a sqlite row only; %1 is absent, yet the
    // test function still makes the populated ledger.
    QTest::newRow("a word that is no command") << QStringLiteral("sqlite") << QStringList{"frobnicate"} << 2
                                               << QStringLiteral("^vcatset: 参数错误：未知命令 frobnicate；命令有 init、list、");
    AddEngineRows("audit: a period the year does not have", [](QTestData &r) {
        r << QStringList{"audit", "--ledger", "%1", "--period", "13"} << 2
          << QStringLiteral("^vcatset: 参数错误：--period 13：本账套 [0-9]{4} 年度没有这个会计期间");
    });
    // Period 12 is accepted while 13 is refused, so the populated demo year has twelve periods.
    AddEngineRows("audit: the last period is one", [](QTestData &r) {
        r << QStringList{"audit", "--ledger", "%1", "--period", "12"} << 0 << QString();
    });
    AddEngineRows("audit: a sign the ledger has no category of", [](QTestData &r) {
        r << QStringList{"audit", "--ledger", "%1", "--sign", "现"} << 2
          << QStringLiteral("^vcatset: 参数错误：--sign 现：本账套没有这个凭证类别");
    });
    AddEngineRows("audit: a sign it has", [](QTestData &r) {
        // A known sign gives exit 4 with no stderr line, the code the help lists for an audit that
        // found something.
        r << QStringList{"audit", "--ledger", "%1", "--sign", "收"} << 4 << QString();
    });
    AddEngineRows("history: a sign with neither a category nor entries", [](QTestData &r) {
        r << QStringList{"history", "--ledger", "%1", "--sign", "现"} << 2
          << QStringLiteral("^vcatset: 参数错误：--sign 现：本账套没有这个凭证类别.*也没有它的变更记录");
    });
    AddEngineRows("history: a category without entries yet", [](QTestData &r) {
        r << QStringList{"history", "--ledger", "%1", "--sign", "付"} << 0 << QString();
    });
}

void AppTest::argumentsTheLedgerRefuses()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, errLine);
    REQUIRE_SERVER_FOR(engine);
    const QString url = Ledger(engine, QStringLiteral("populated"));
    QVERIFY(!url.isEmpty());
    args.replaceInStrings(QStringLiteral("%1"), url);

    const HostRun run = HostRun::Start(args, HostRun::Environment(m_dir.path()));

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err.size(), errLine.isEmpty() ? 0 : 1);
    if (!errLine.isEmpty()) {
        QVERIFY2(run.err.first().contains(QRegularExpression(errLine)), qPrintable(run.err.first()));
        // A refused argument prints nothing on stdout either.
        QVERIFY(run.out.isEmpty());
    }
}

void AppTest::helpSpeaksChinese_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("mentions");

    QTest::newRow("open: options, other commands, exit codes, the default ledger")
        << QStringList{"--help"}
        << QStringList{"--ledger URL", "vcatset init", "vcatset list", "3 被拒绝", "4 发现问题", "-platform",
                       "vcatset/demo-ledger.sqlite"};
    QTest::newRow("audit: the rule itself") << QStringList{"audit", "--help"}
                                            << QStringList{"借方必有：", "贷方必有：", "凭证必有：", "凭证必无："};
    QTest::newRow("history: what the chain shows") << QStringList{"history", "--help"} << QStringList{"SHA-256"};
    QTest::newRow("import: how a sign already there is kept") << QStringList{"import", "--help"}
                                                              << QStringList{"本账套已有的类别字保持原样"};
    QTest::newRow("open: -h") << QStringList{"-h"} << QStringList{"--entry WAY"};
    // Each mention must appear somewhere in the joined help text, not on a line of its own.
    QTest::newRow("init: what it changes on a PostgreSQL database") << QStringList{"init", "--help"}
                          << QStringList{"--demo KIND", "2 参数错误或目标已有内容", "大对象", "收回 PUBLIC 对该数据库的 CONNECT 权限"};
    QTest::newRow("list: how control characters are written")
        << QStringList{"list", "--help"} << QStringList{"\\t", "\\n", "\\xHH", "\\x1b", "\\\\"};
}

void AppTest::helpSpeaksChinese()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, mentions);
    QProcessEnvironment env = HostRun::Environment(m_dir.path());
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // help needs no display

    const HostRun run = HostRun::Start(args, env);

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QStringList());
    QVERIFY(!run.out.isEmpty());
    QVERIFY2(run.out.first().startsWith(QStringLiteral("用法：vcatset")), qPrintable(run.out.first()));
    // Joined with newlines so a mention may be matched anywhere in the help.
    const QString text = run.out.join(QLatin1Char('\n'));
    for (const QString &m : mentions)
        QVERIFY2(text.contains(m), qPrintable(m));
    // An installed program has no source tree to point at.
    QVERIFY2(!text.contains(QLatin1String("docs/")), qPrintable(text));
    // No line of the help is English only.
    for (const QString &line : run.out) {
        // Three Latin words in a row, e.g. "Print this help", mark English prose, and such a line
        // must then carry at least one Han character.
        if (line.contains(QRegularExpression(QStringLiteral("[A-Za-z]{4,} [a-z]{3,} [a-z]{3,}"))))
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\p{Han}"))), qPrintable(line));
    }
}

void AppTest::usageNamesEveryOption_data()
{
    QTest::addColumn<QString>("command"); // empty: the setup window
    QTest::newRow("usage: the setup window") << QString();
    for (const char *command : {"init", "list", "audit", "history", "import", "print", "export", "book"})
        QTest::addRow("usage: %s", command) << QString::fromLatin1(command);
}

// The usage line is the one a user copies from: every option of the list below it is in it,
// nothing else is, and the general help lists a command with that same line.
void AppTest::usageNamesEveryOption()
{
    QFETCH(QString, command);
    QProcessEnvironment env = HostRun::Environment(m_dir.path());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QStringList args = command.isEmpty() ? QStringList{"--help"} : QStringList{command, "--help"};

    const HostRun run = HostRun::Start(args, env);

    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.out.isEmpty());
    const QString usage = run.out.first();
    QVERIFY2(usage.startsWith(QStringLiteral("用法：vcatset ")), qPrintable(usage));
    QStringList listed;
    // Option lines start with two spaces and may have "-h, " before the long name; help is dropped
    // because the usage line is not expected to name it.
    const QRegularExpression optionLine(QStringLiteral("^  (?:-h, )?--([a-z-]+)"));
    for (const QString &line : run.out) {
        const QRegularExpressionMatch m = optionLine.match(line);
        if (m.hasMatch() && m.captured(1) != QLatin1String("help"))
            listed << m.captured(1);
    }
    // verbose is required in every list, which also catches a pattern that matches nothing and
    // would make the comparison below trivially equal.
    QVERIFY(listed.contains(QStringLiteral("verbose")));
    QStringList inUsage;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("--([a-z-]+)")).globalMatch(usage))
        inUsage << m.captured(1);
    // Both lists are sorted, so the order on the usage line does not matter, but a name given
    // twice on one side still fails the comparison.
    listed.sort();
    inUsage.sort();
    QCOMPARE(inUsage, listed);
    // Words of the program's insides mean nothing to a bookkeeper.
    const QString text = run.out.join(QLatin1Char('\n'));
    // The help text must not contain these words.
    for (const char *jargon : {"GLVcat", "VcatSet", "AS026"})
        QVERIFY2(!text.contains(QLatin1String(jargon)), jargon);

    if (command.isEmpty())
        return;
    const HostRun general = HostRun::Start({"--help"}, env);
    // e.g. usage "用法：vcatset init --ledger URL" becomes "  vcatset init --ledger URL", which the
    // general help must hold as a whole line or followed by two spaces and a description.
    const QString own = QStringLiteral("  vcatset ") + usage.mid(QStringLiteral("用法：vcatset ").size());
    bool found = false;
    for (const QString &line : general.out)
        found = found || line == own || line.startsWith(own + QLatin1String("  "));
    QVERIFY2(found, qPrintable(own));
}

void AppTest::qtOptionsStillWork_data()
{
    QTest::addColumn<QStringList>("qtArgs");
    QTest::newRow("-platform offscreen without the environment variable") << QStringList{"-platform", "offscreen"};
    QTest::newRow("--platform offscreen, -reverse, -style=fusion")
        << QStringList{"--platform", "offscreen", "-reverse", "-style=fusion"};
}

void AppTest::qtOptionsStillWork()
{
    QFETCH(QStringList, qtArgs);
    const QString url = Ledger(QStringLiteral("sqlite"), QStringLiteral("populated"));
    QVERIFY(!url.isEmpty());
    QProcessEnvironment env = HostRun::Environment(m_dir.path());
    // Without the variable or any display, only the Qt options on the command line can let the
    // window open.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));

    // The Qt options come before the program's own, and they must neither be refused nor reach its
    // option parsing.
    const HostRun run = HostRun::Start(qtArgs + QStringList{"--ledger", url}, env);

    QCOMPARE(run.err, QStringList());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.Windows().size(), 1);
    QVERIFY2(run.Windows().first().startsWith(kEditor), qPrintable(run.Windows().first()));
}

void AppTest::initLeavesWhatIsThereAlone()
{
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("other.sqlite"));
    {
        auto db = vcat::data::SqlDatabase::OpenOrCreate(file);
        db->Execute(QStringLiteral("CREATE TABLE notes (body varchar(100))"));
        db->Execute(QStringLiteral("INSERT INTO notes (body) VALUES (?)"), {QStringLiteral("keep me")});
    }
    // A SHA-256 of the whole file, or an empty array when it cannot be read.
    auto bytes = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    };
    const QByteArray before = bytes();
    const QStringList filesBefore = QDir(work.path()).entryList(QDir::Files | QDir::Hidden);

    const HostRun run = HostRun::Start({"init", "--ledger", file, "--demo", "populated"},
                                       HostRun::Environment(m_dir.path()));

    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err.size(), 1);
    // Exit 2 with a line saying nothing was changed.
    QVERIFY2(run.err.first().contains(QStringLiteral("未作任何改动")), qPrintable(run.err.first()));
    QCOMPARE(bytes(), before);
    // No new file, such as a journal or temporary, is left beside it.
    QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

void AppTest::parallelInitsKeepOneLedger_data()
{
    QTest::addColumn<QString>("engine");
    AddEngineRows("six inits of one new ledger", [](QTestData &) {});
}

// Both engines answer alike: one start makes the ledger, every other one says the place already
// holds something and changed nothing (exit 2), in the same words.
void AppTest::parallelInitsKeepOneLedger()
{
    QFETCH(QString, engine);
    REQUIRE_SERVER_FOR(engine);
    QTemporaryDir work;
    // For sqlite the plain path serves as the url, without the sqlite: prefix.
    QString url = work.filePath(QStringLiteral("shared.sqlite"));
    if (engine == QLatin1String("postgresql")) {
        // The pid keeps the database apart from those of other test processes running at the same
        // time.
        url = vcat::test::WithDatabase(m_pgUrl, QStringLiteral("vcat_app_%1_parallel").arg(QCoreApplication::applicationPid()));
    }
    // The losers' line names the ledger as ConnectionUrl displays it, so the expected text is
    // built the same way.
    const QString where = vcat::data::ConnectionUrl::Parse(url).Display();
    const QProcessEnvironment env = HostRun::Environment(m_dir.path());
    std::vector<std::unique_ptr<QProcess>> runs;
    // All six start before any is waited for, so they race for the same place.
    for (int i = 0; i < 6; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        HostRun::Launch(*runs.back(), {"init", "--ledger", url, "--demo", "populated"}, env);
    }
    int created = 0;
    for (auto &p : runs) {
        const HostRun run = HostRun::Finish(*p);
        // The whole of stderr is compared, Qt notices included, so a loser may print nothing but
        // its one line and the winner nothing at all.
        const QString err = QString::fromUtf8(run.errBytes).trimmed();
        QVERIFY2(run.exitCode == 0 || run.exitCode == 2, qPrintable(err));
        if (run.exitCode == 0) {
            ++created;
            QCOMPARE(err, QString());
        } else {
            QCOMPARE(err, QStringLiteral("vcatset: %1 已有内容，只在新文件或空数据库中建立账套；未作任何改动").arg(where));
        }
    }
    QCOMPARE(created, 1);
    // The one that says it made the ledger left it there, whole.
    const HostRun list = HostRun::Start({"list", "--ledger", url}, env);
    QCOMPARE(list.err, QStringList());
    QCOMPARE(list.exitCode, 0);
    // list prints three lines for the populated demo, so the winner's ledger is whole.
    QCOMPARE(list.out.size(), 3);
    // No file with .vcat-new- in its name remains in the folder after the race.
    QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".vcat-new-")),
             QStringList());
}

void AppTest::operatorNamesAreQuotedAndCut()
{
    const QString url = Ledger(QStringLiteral("sqlite"), QStringLiteral("populated"));
    QVERIFY(!url.isEmpty());
    // The name holds control characters, a newline and a tail of 500 characters.
    const QString name = QStringLiteral("evil\x1b[2J\nnext") + QString(500, QLatin1Char('x'));

    // The list command and the window run (no command) must both report the unknown operator the
    // same way.
    for (const QStringList &command : {QStringList{"list"}, QStringList{}}) {
        const HostRun run = HostRun::Start(command + QStringList{"--ledger", url, "--operator", name},
                                           HostRun::Environment(m_dir.path()));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err.size(), 1);
        const QString line = run.err.first();
        // The control characters appear written out as \x1b and \n, so the line stays one line and
        // no raw control byte reaches the terminal.
        QVERIFY2(line.contains(QStringLiteral("evil\\x1b[2J\\nnext")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("…")), qPrintable(line));
        // The "…" shows the name was cut, and the line stays under 200 characters despite the
        // 500-character tail.
        QVERIFY2(line.size() < 200, qPrintable(line));
    }
}

void AppTest::checkThatCannotBeMadeIsAFailure_data()
{
    QTest::addColumn<QString>("engine");
    AddEngineRows("the holder's row cannot be written: exit 1 with the number, not 3", [](QTestData &) {});
}

void AppTest::checkThatCannotBeMadeIsAFailure()
{
    QFETCH(QString, engine);
    REQUIRE_SERVER_FOR(engine);
    const QString url = FreshLedger(engine, QStringLiteral("nolocktable"));
    // sqlite gets a trigger that aborts every insert into sys_tasklock; PostgreSQL gets a CHECK
    // (false) constraint that no row can meet.
    QVERIFY(!url.isEmpty());
    // The lock itself is granted; writing who holds it fails.
    vcat::data::SqlDatabase::Open(url)->Execute(
        engine == QLatin1String("sqlite")
            ? QStringLiteral("CREATE TRIGGER no_holder BEFORE INSERT ON sys_tasklock BEGIN SELECT RAISE(ABORT, 'no'); END")
            : QStringLiteral("ALTER TABLE sys_tasklock ADD CONSTRAINT no_holder CHECK (false)"));

    const HostRun run = HostRun::Start({"--ledger", url}, HostRun::Environment(m_dir.path()));

    // Exit 1 with a numbered error, not the refusal code 3, even though the refusal box still
    // shows.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.Windows().size(), 1); // the component's own refusal box, with the reason
    QVERIFY2(run.Windows().first().startsWith(QStringLiteral("autoclose: QMessageBox [提示信息] ")),
             qPrintable(run.Windows().first()));
    QCOMPARE(run.err.size(), 1);
    QVERIFY2(run.err.first().contains(QRegularExpression(QStringLiteral("^vcatset: 错误 [0-9]{4}："))),
             qPrintable(run.err.first()));
}

void AppTest::readOnlyLedgerRefusesTheEditor_data()
{
    QTest::addColumn<bool>("mount");
    QTest::addColumn<QString>("why");
    QTest::newRow("sqlite: ledger on a read-only mount") << true << QStringLiteral("它所在的文件系统以只读方式挂载");
    QTest::newRow("sqlite: file and folder this account may not write") << false << QStringLiteral("本账户没有写它的权限");
}

// The categories of a ledger nobody here may write cannot be edited: the editor says so in
// plain words and ends with exit 1; the file keeps every byte.
void AppTest::readOnlyLedgerRefusesTheEditor()
{
    QFETCH(bool, mount);
    QFETCH(QString, why);
    const bool root = ::geteuid() == 0;
    // The other row works without root: as root it runs under nobody, otherwise the permissions
    // already bind this account.
    if (mount && !root)
        QSKIP("a read-only bind mount needs root");
    const QString source = Ledger(QStringLiteral("sqlite"), QStringLiteral("populated"));
    QVERIFY(!source.isEmpty());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("books.sqlite"));
    // The cached populated ledger is copied, so the original stays writable for other cases; its
    // url without the sqlite: prefix is its path.
    QVERIFY(QFile::copy(source.mid(QStringLiteral("sqlite:").size()), file));
    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions enterable = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // In the mount row the owner may still write, so only the read-only mount can be the reason;
    // in the other row nobody but root may write the file or the folder.
    QFile::setPermissions(file, mount ? readable | QFile::WriteOwner : readable);
    QFile::setPermissions(dir.path(), mount ? enterable | QFile::WriteOwner : enterable);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    // The mount lives in a mount namespace of the run's own: nothing of it outlasts the run.
    QStringList wrapper;
    // The sh -c script gets the folder as $0, bind-mounts it read-only over itself, then execs the
    // program given as the remaining arguments; as root without a mount the run becomes nobody.
    if (mount)
        wrapper = {"unshare", "-m", "--propagation", "private", "sh", "-c",
                   "mount --bind -o ro \"$0\" \"$0\" && exec \"$@\"", dir.path()};
    else if (root)
        wrapper = {"runuser", "-u", "nobody", "--"};
    QProcess process;
    HostRun::Launch(process, {"--ledger", file}, HostRun::Environment(m_dir.path()), wrapper);
    const HostRun run = HostRun::Finish(process);
    const QString err = QString::fromUtf8(run.errBytes);
    const QString out = QString::fromUtf8(run.outBytes);

    QCOMPARE(run.exitCode, 1);
    // The line must carry both the fixed numbered prefix and this row's reason.
    QVERIFY2(err.contains(QStringLiteral("vcatset: 错误 3027：账套只读：")) && err.contains(why), qPrintable(err + out));
    QVERIFY2(!out.contains(kEditor), qPrintable(out));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    // Gives the owner write on the folder again, so QTemporaryDir can remove it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A ledger database is for ledger roles: init keeps PUBLIC out, and the program warns where a
// database lets it in.
void AppTest::publicConnectIsWarned()
{
    REQUIRE_SERVER_FOR(QStringLiteral("postgresql"));
    const QString url = FreshLedger(QStringLiteral("postgresql"), QStringLiteral("publicconnect"));
    QVERIFY(!url.isEmpty());
    auto db = vcat::data::SqlDatabase::Open(url);
    const QString mayConnect = QStringLiteral("SELECT has_database_privilege('public', current_database(), 'CONNECT')");
    // Right after init PUBLIC may not connect, and a run then warns of nothing.
    QCOMPARE(db->QueryValue(mayConnect).toBool(), false);
    const HostRun quiet = HostRun::Start({"--ledger", url}, HostRun::Environment(m_dir.path()));
    QCOMPARE(quiet.err, QStringList());

    // The database name is read and quoted, so the grant works with whatever name InitLedger gave.
    db->Execute(QStringLiteral("GRANT CONNECT ON DATABASE \"%1\" TO PUBLIC")
                    .arg(db->QueryValue(QStringLiteral("SELECT current_database()")).toString()));
    const HostRun run = HostRun::Start({"--ledger", url}, HostRun::Environment(m_dir.path()));

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.Windows().size(), 1);
    // The warning is the only stderr line, and the editor still opens with exit 0.
    QCOMPARE(run.err.size(), 1);
    QVERIFY2(run.err.first().startsWith(QStringLiteral("vcatset: 警告：任何角色都能连接")), qPrintable(run.err.first()));
}

// An administrator ends the audit's session while it waits for a table: stderr holds the
// program's one line, nothing of the driver or the client library.
void AppTest::endedSessionLeavesOnlyOwnLines()
{
    REQUIRE_SERVER_FOR(QStringLiteral("postgresql"));
    const QString url = Ledger(QStringLiteral("postgresql"), QStringLiteral("populated"));
    QVERIFY(!url.isEmpty());
    auto admin = vcat::data::SqlDatabase::Open(url);
    // The open transaction's ACCESS EXCLUSIVE lock makes the audit's read of GL_accvouch wait.
    admin->BeginTrans();
    admin->Execute(QStringLiteral("LOCK TABLE GL_accvouch IN ACCESS EXCLUSIVE MODE"));
    QProcess audit;
    HostRun::Launch(audit, {"audit", "--ledger", url}, HostRun::Environment(m_dir.path()));
    // Seen from outside the transaction: inside it the activity view stays as first read.
    auto watcher = vcat::data::SqlDatabase::Open(url);
    QVariant waiting;
    const QString waiter = QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND wait_event_type = 'Lock'");
    // Polls for up to 30 seconds for a backend of this database waiting on a lock and keeps its
    // pid in waiting.
    QTRY_VERIFY_WITH_TIMEOUT(!(waiting = watcher->QueryValue(waiter)).isNull(), 30000);
    // Ending that backend while it waits stands for the administrator's act.
    watcher->QueryValue(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer))"), {waiting});
    // Rolled back after the kill, so the lock is freed and the table unchanged.
    admin->Rollback();

    const HostRun run = HostRun::Finish(audit);
    QCOMPARE(run.exitCode, 1);
    // errBytes includes the notices that err filters out, so this proves stderr holds the
    // program's one line and nothing else.
    QCOMPARE(QString::fromUtf8(run.errBytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             QStringList{QStringLiteral("vcatset: 错误 3146：数据库连接已断开")});
}

QTEST_GUILESS_MAIN(AppTest)
#include "tst_app.moc"
