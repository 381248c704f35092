#include "ModalDriver.h"
#include "EditGrid.h"
#include "GridTyping.h"
#include "HostRun.h"
#include "LedgerInit.h"
#include "LedgerSession.h"
#include "PrivatePostgres.h"
#include "SqlDatabase.h"
#include "ConnectionUrl.h"
#include "clsVcatSet.h"
#include "frmVCAT.h"

#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace vcat;
using namespace vcat::test;

namespace {

const QString kLost = QStringLiteral("3146 数据库连接已断开");
const QString kGiveUp = QStringLiteral("提示信息|当前凭证类别的修改不能保存，是否放弃修改并退出？");
const QString kOrderQuestion = QStringLiteral("提示信息|您已对凭证类别的顺序进行了调整，如果重新整理账簿中的凭证顺序，可能需要很长"
                                              "时间，您确定账簿中的凭证顺序要按此顺序排列吗？");

// What the data-access layer or the driver said past the windows: nobody reads it there.
QStringList &DriverNoise()
{
    static QStringList noise;
    return noise;
}

QtMessageHandler g_previousHandler = nullptr;

void RecordDriverNoise(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    if (category.startsWith(QLatin1String("qt.sql")) || text.contains(QLatin1String("QSql"))
        || text.contains(QLatin1String("PSQL")))
        DriverNoise() << text;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

QStringList GridRows(const EditGrid &grid)
{
    QStringList rows;
    for (int r = 1; r < grid.Rows(); ++r)
        rows << grid.TextMatrix(r, 1) + QLatin1Char('|') + grid.TextMatrix(r, 2);
    return rows;
}

// The categories as the next operator reads them, on a connection of its own.
QStringList StoredRows(const QString &url)
{
    auto db = data::SqlDatabase::Open(url);
    QStringList rows;
    auto rs = db->OpenRecordset(QStringLiteral("select cSign, ctext from dsign order by isignseq, cSign"), dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        rows << rs->Fields(QStringLiteral("cSign")).Value.toString() + QLatin1Char('|')
                + rs->Fields(QStringLiteral("ctext")).Value.toString();
    rs->Close();
    return rows;
}

// The program's own lines on stderr, without the offscreen platform's notices.
QStringList OwnLines(const QByteArray &bytes)
{
    static const QRegularExpression platform(QStringLiteral("^(QStandardPaths: |This plugin does not support)"));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!platform.match(line).hasMatch())
            lines << line;
    }
    return lines;
}

} // namespace

// The PostgreSQL server stops under an open editor: every following action says so with
// 3146, nothing hangs or crashes, the grid keeps what was typed, the session never comes
// back on its own, and once the server is back the next operator gets in.
class LostServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void actionsAfterTheServerStopped_data();
    void actionsAfterTheServerStopped();
    void hostProgramEndsWithExitOne();
    void sessionEndsWhileTheLedgerOpens_data();
    void sessionEndsWhileTheLedgerOpens();

private:
    QString NewLedger();
    bool ServerUp() { return m_server.Start(); }

    PrivatePostgres m_server;
    QTemporaryDir m_home;
    int m_ledgers = 0;
};

void LostServerTest::initTestCase()
{
    g_previousHandler = qInstallMessageHandler(RecordDriverNoise);
    if (m_server.Available())
        QVERIFY(m_server.Start());
}

// A case that failed half way may have left the server stopped.
void LostServerTest::init()
{
    if (m_server.Available())
        QVERIFY(ServerUp());
}

void LostServerTest::cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

QString LostServerTest::NewLedger()
{
    const QString url = m_server.Url(QStringLiteral("lost_%1").arg(++m_ledgers));
    ledger::InitDemoLedger(url, ledger::DemoKind::Populated);
    return url;
}

void LostServerTest::actionsAfterTheServerStopped_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("row save: left after typing, and left again once the server is back")
        << "save"
        << QStringList{QStringLiteral("提示|") + kLost, QStringLiteral("错误信息|") + kLost,
                       QStringLiteral("提示|") + kLost, QStringLiteral("错误信息|") + kLost, kGiveUp};
    QTest::newRow("delete: Ctrl+D on a stored category") << "delete" << QStringList{QStringLiteral("错误信息|") + kLost};
    QTest::newRow("delete: confirmed while the server stopped, the category saved before")
        << "deleteConfirmed"
        << QStringList{QStringLiteral("删除确认|    是否删除当前凭证类别？    \r\n\r\n  类别：Z\r\n  名称：N"),
                       QStringLiteral("提示信息|") + kLost};
    QTest::newRow("close with a changed order: renumbering asked for, then closed without it")
        << "order" << QStringList{kOrderQuestion, QStringLiteral("提示|") + kLost, kOrderQuestion};
}

void LostServerTest::actionsAfterTheServerStopped()
{
    QFETCH(QString, action);
    QFETCH(QStringList, boxes);
    VCAT_REQUIRE_PRIVATE_POSTGRES(m_server);
    const QString url = NewLedger();
    const QStringList stored = StoredRows(url);
    DriverNoise().clear();

    // The first operator opens the editor through RefDirect, function lock and all.
    auto session = std::make_unique<ledger::LedgerSession>(
        ledger::OpenSession(url, QStringLiteral("demo"), QDate(2026, 1, 15)));
    auto component = std::make_unique<clsVcatSet>();
    component->SetNewZwPub(session->ledger);
    component->SetNewLogin(session->login);
    ModalDriver answerer;
    bool scriptRan = false;
    component->SetWindowOpener([&](EntryWindow) {
        frmVCAT form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *grid = form.findChild<EditGrid *>(QStringLiteral("grdDisMod"));
        QVERIFY(grid);
        grid->SetFocus();
        const auto key = [grid](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { KeyTo(grid, k, m); };
        if (action == QLatin1String("save")) {
            TypeNewRow(grid, QStringLiteral("Z"), QStringLiteral("N"));
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(grid->NewRowIndex(), 4);
            QVERIFY(m_server.Stop());
            key(Qt::Key_Up);
            // The save says why, and so does the in-use marker of the row the user went to.
            QVERIFY2(answerer.Seen() == boxes.mid(0, 2), qPrintable(answerer.Seen().join(QLatin1Char('\n'))));
            // What was typed stays, still the new row.
            QCOMPARE(grid->TextMatrix(4, 1), QStringLiteral("Z"));
            QCOMPARE(grid->TextMatrix(4, 2), QStringLiteral("N"));
            QCOMPARE(grid->NewRowIndex(), 4);
            // The server is back, but this session is gone: no quiet reconnect.
            QVERIFY(ServerUp());
            grid->SetRow(4);
            grid->SetFocus();
            key(Qt::Key_Up);
            QCOMPARE(grid->TextMatrix(4, 1), QStringLiteral("Z"));
            // Closing gives up the row that cannot be stored only after a Yes.
            answerer.Answer(QMessageBox::Yes);
        } else if (action == QLatin1String("deleteConfirmed")) {
            // A category of its own (nothing uses it), saved while the server is there.
            TypeNewRow(grid, QStringLiteral("Z"), QStringLiteral("N"));
            if (QTest::currentTestFailed())
                return;
            key(Qt::Key_Up);
            QCOMPARE(grid->NewRowIndex(), 0);
            QCOMPARE(answerer.Seen(), QStringList());
            grid->SetRow(4);
            grid->SetCol(1);
            grid->SetFocus();
            // The server goes while the question is open; the user answers Yes.
            answerer.Answer(QMessageBox::Yes);
            answerer.beforeAnswer = [this, &answerer] {
                answerer.beforeAnswer = nullptr;
                QVERIFY(m_server.Stop());
            };
            key(Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(grid->Rows(), stored.size() + 2);
            QCOMPARE(grid->TextMatrix(4, 1), QStringLiteral("Z"));
        } else if (action == QLatin1String("delete")) {
            grid->SetRow(1);
            grid->SetCol(1);
            QVERIFY(m_server.Stop());
            key(Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(grid->Rows(), stored.size() + 1);
        } else {
            grid->SetRow(1);
            grid->SetCol(1);
            const QStringList before = GridRows(*grid);
            QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("cmdDown")), Qt::LeftButton);
            const QStringList moved = GridRows(*grid);
            QCOMPARE(moved, (QStringList{before.at(1), before.at(0), before.at(2)}));
            QVERIFY(m_server.Stop());
            answerer.Answer(QMessageBox::Yes);
            form.close();
            // Nothing was written: the window stays, the rows as the user left them.
            QVERIFY(form.isVisible());
            QCOMPARE(GridRows(*grid), moved);
        }
        form.close();
        QVERIFY(!form.isVisible());
        scriptRan = true;
    });
    component->RefDirect();

    QVERIFY(scriptRan);
    QVERIFY2(answerer.Seen() == boxes, qPrintable(answerer.Seen().join(QLatin1Char('\n'))));
    const auto shown = component->LastFailureShown();
    QVERIFY(shown);
    QCOMPARE(shown->number, 3146);
    // The lost session ends quietly, its kept statements and its lock connection included.
    component.reset();
    session.reset();
    QCOMPARE(DriverNoise(), QStringList());

    // The server is back: nothing of the lost session was stored, and the next operator gets in.
    QVERIFY(ServerUp());
    QCOMPARE(StoredRows(url), action == QLatin1String("deleteConfirmed") ? stored + QStringList{"Z|N"} : stored);
    ledger::LedgerSession next = ledger::OpenSession(url, QStringLiteral("demo"), QDate(2026, 1, 15));
    clsVcatSet again;
    again.SetNewZwPub(next.ledger);
    again.SetNewLogin(next.login);
    bool opened = false;
    again.SetWindowOpener([&](EntryWindow) { opened = true; });
    const int boxesBefore = answerer.Seen().size();
    again.RefDirect();
    QVERIFY(opened);
    QCOMPARE(answerer.Seen().size(), boxesBefore);
    QVERIFY(!again.LastFailureShown());
}

// The host program itself: the server stops while a row save waits, the session ends on the
// failure box, exit 1 with one line and nothing else on stderr; the next start gets in.
void LostServerTest::hostProgramEndsWithExitOne()
{
    VCAT_REQUIRE_PRIVATE_POSTGRES(m_server);
    QVERIFY(m_home.isValid());
    const QString url = NewLedger();
    const QStringList stored = StoredRows(url);

    // Another operator holds the category table (reading it stays possible), so the save
    // waits where the test can see it.
    auto holder = data::SqlDatabase::Open(url);
    holder->BeginTrans();
    holder->Execute(QStringLiteral("lock table dsign in exclusive mode"));
    auto watcher = data::SqlDatabase::Open(url);

    QProcessEnvironment env = HostRun::Environment(m_home.path());
    // A new category Z named N; leaving the row saves it.
    env.insert(QStringLiteral("VCAT_AUTOKEYS"), QStringLiteral("Ctrl+I Z Tab N Tab Up"));
    const QStringList editor{QStringLiteral("--ledger"), url, QStringLiteral("--operator"), QStringLiteral("demo")};
    QProcess host;
    HostRun::Launch(host, editor, env);
    QVERIFY(host.waitForStarted());
    const QString waiting = QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                           "and wait_event_type = 'Lock'");
    // Bounded only against a save that never comes; the lock wait itself gives up after 10 s.
    bool saveWaits = false;
    for (int i = 0; i < 600 && !saveWaits && host.state() == QProcess::Running; ++i) {
        saveWaits = watcher->QueryValue(waiting).toInt() > 0;
        if (!saveWaits)
            QTest::qWait(50);
    }
    QVERIFY2(saveWaits, (host.readAllStandardOutput() + host.readAllStandardError()).constData());
    QVERIFY(m_server.Stop());
    holder.reset();
    watcher.reset();
    const HostRun lost = HostRun::Finish(host);

    QVERIFY2(lost.Windows().contains(QStringLiteral("autoclose: QMessageBox [提示] ") + kLost),
             qPrintable(lost.out.join('\n')));
    const QStringList errorLines = OwnLines(lost.errBytes);
    QVERIFY2(errorLines == QStringList{QStringLiteral("vcatset: 错误 3146：数据库连接已断开")},
             qPrintable(errorLines.join(QLatin1Char('\n'))));
    QCOMPARE(lost.exitCode, 1);

    // Back again: the lock went with the lost session, so the next start opens the editor.
    QVERIFY(ServerUp());
    QCOMPARE(StoredRows(url), stored);
    env.remove(QStringLiteral("VCAT_AUTOKEYS"));
    const HostRun next = HostRun::Start(editor, env);
    QCOMPARE(next.outBytes.trimmed(), QByteArray("autoclose: vcat::frmVCAT [凭证类别]"));
    QCOMPARE(OwnLines(next.errBytes), QStringList());
    QCOMPARE(next.exitCode, 0);
}

void LostServerTest::sessionEndsWhileTheLedgerOpens_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::newRow("list") << QStringList{QStringLiteral("list")};
    QTest::newRow("audit") << QStringList{QStringLiteral("audit")};
    QTest::newRow("history") << QStringList{QStringLiteral("history")};
    QTest::newRow("export") << QStringList{QStringLiteral("export"), QStringLiteral("--csv"), QStringLiteral("-")};
}

// Another session ends every session of the ledger's database over and over, so that some
// end while the driver is still opening theirs: a run either does its work or says why in the
// program's one line; the driver's own text never reaches stderr.
void LostServerTest::sessionEndsWhileTheLedgerOpens()
{
    QFETCH(QStringList, command);
    VCAT_REQUIRE_PRIVATE_POSTGRES(m_server);
    QVERIFY(m_home.isValid());
    const QString url = NewLedger();
    const QString database = data::ConnectionUrl::Parse(url).databaseName;

    std::atomic<bool> stop{false};
    std::atomic<int> ended{0};
    std::thread terminator([&] {
        auto admin = data::SqlDatabase::Open(m_server.Url());
        while (!stop) {
            ended += admin->QueryValue(QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                                                      "where datname = ? and pid <> pg_backend_pid()"),
                                       {database})
                         .toInt();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const QStringList args = QStringList{command.first(), QStringLiteral("--ledger"), url,
                                         QStringLiteral("--operator"), QStringLiteral("demo")}
        + command.mid(1);
    const QProcessEnvironment env = HostRun::Environment(m_home.path());
    QStringList unexpected;
    int failed = 0;
    static const QRegularExpression own(QStringLiteral("^vcatset: 错误 \\d+："));
    for (int i = 0; i < 25; ++i) {
        const HostRun run = HostRun::Start(args, env);
        const QStringList lines = OwnLines(run.errBytes);
        if (run.exitCode == 1)
            ++failed;
        const bool oneOwnLine = lines.size() == 1 && own.match(lines.first()).hasMatch() && run.exitCode == 1;
        if (!lines.isEmpty() && !oneOwnLine)
            unexpected << QStringLiteral("exit %1:\n").arg(run.exitCode) + lines.join(QLatin1Char('\n'));
    }
    stop = true;
    terminator.join();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QStringLiteral("\n---\n"))));
    // The race was run: sessions were ended, and some runs failed for it.
    QVERIFY(ended > 0);
    QVERIFY(failed > 0);
}

QTEST_MAIN(LostServerTest)
#include "tst_lost_server.moc"
