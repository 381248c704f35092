#include "FileFunctionLock.h"
#include "LedgerFixture.h"
#include "PgFunctionLock.h"
#include "TaskLockTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>
#include <QProcess>
#include <QUrl>
#include <QtEndian>
#include <QtTest>

using namespace vcat;
using vcat::data::Engine;
using vcat::ledger::DemoKind;
using vcat::test::LedgerFixture;

namespace {

const QString kHolder = QStringLiteral("张三");
const QString kRefusedByHolder = QStringLiteral("操作员[张三]正在使用[凭证类别]功能，请稍后再试。");

// A second program that takes the lock of AS026 as 张三 and keeps it.
class HolderProcess {
public:
    void Start(const QString &url)
    {
        m_process.start(QStringLiteral(LOCKHOLDER_PATH), {url, kHolder, QStringLiteral("AS026")});
    }
    ~HolderProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // The next line it prints; empty when it ended without one.
    QString ReadLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000))
                return QString::fromUtf8(m_process.readAllStandardOutput());
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    void Send(const QByteArray &line) { m_process.write(line + '\n'); }
    // As an account that may only read the ledger (nobody, when the test runs as root): a
    // shared lock on the function's byte of file.
    void Share(const QString &file, const QString &function)
    {
        if (::geteuid() == 0) {
            m_process.setChildProcessModifier([] {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(99);
            });
        }
        m_process.start(QStringLiteral(LOCKHOLDER_PATH), {QStringLiteral("--share"), file, function});
    }
    void Kill()
    {
        m_process.kill(); // SIGKILL: no destructor, no unlock, no cleanup of the holder row
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// A demo ledger where 张三, in a program of its own, was started to take the lock.
struct HeldByOtherProgram {
    LedgerFixture f;
    HolderProcess holder;
    QString function = QStringLiteral("AS026");

    explicit HeldByOtherProgram(Engine engine) : f(engine, DemoKind::Empty)
    {
        f.AddOperator(kHolder, function);
        holder.Start(f.url);
    }
};

} // namespace

class tst_FunctionLock : public QObject {
    Q_OBJECT

private slots:
    void inOneProcess_data() { test::EngineRows(); }
    void inOneProcess();
    void locksAreApart_data() { test::EngineRows(); }
    void locksAreApart();
    void endingTheServiceGivesItBack_data() { test::EngineRows(); }
    void endingTheServiceGivesItBack();
    void otherProcess_killedHolderStopsBlocking_data() { test::EngineRows(); }
    void otherProcess_killedHolderStopsBlocking();
    void otherProcess_releaseGivesItBack_data() { test::EngineRows(); }
    void otherProcess_releaseGivesItBack();
    void sqlite_everyNameOfTheLedgerMeetsTheLock_data();
    void sqlite_everyNameOfTheLedgerMeetsTheLock();
    void givingBackNeverRemovesAnotherHoldersRow_data() { test::EngineRows(); }
    void givingBackNeverRemovesAnotherHoldersRow();
    void sqlite_aReaderCannotBlockAndTheDeadAreNotNamed();
    void lockIsOnTheLedgerWrittenHoweverReached_data() { test::EngineRows(); }
    void lockIsOnTheLedgerWrittenHoweverReached();
    void postgres_readOnlyRoleNeverHoldsTheLock();
};

void tst_FunctionLock::inOneProcess()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    f.AddOperator(kHolder, QStringLiteral("AS026"));
    auto holder = f.Open(kHolder).login;
    auto demo = f.session.login;
    QString function = QStringLiteral("AS026");

    QCOMPARE(holder->TaskAccess(function, -1, 0), HostTrue);
    QCOMPARE(holder->TaskAccess(function, -1, 0), HostTrue); // its own lock again
    QCOMPARE(demo->TaskAccess(function, -1, 0), HostFalse);
    QCOMPARE(demo->LastMessage(), kRefusedByHolder);
    demo->NotifyRefused();
    QCOMPARE(demo->RefusalsShown(), 1);

    QCOMPARE(holder->TaskAccess(function, 0, 0), HostTrue);
    QCOMPARE(holder->TaskAccess(function, 0, 0), HostFalse); // nothing left to give back
    QCOMPARE(demo->TaskAccess(function, -1, 0), HostTrue);
    QCOMPARE(ledger::TaskLockTable::HolderOperator(*f.db, function, ledger::Demo::ZtNum), ledger::Demo::Operator);
    QCOMPARE(holder->TaskAccess(function, -1, 0), HostFalse);
    QCOMPARE(holder->LastMessage(), QStringLiteral("操作员[demo]正在使用[凭证类别]功能，请稍后再试。"));
    QCOMPARE(demo->TaskAccess(function, 0, 0), HostTrue);
    QVERIFY(ledger::TaskLockTable::HolderOperator(*f.db, function, ledger::Demo::ZtNum).isEmpty());
}

void tst_FunctionLock::locksAreApart()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    auto other = f.Open(ledger::Demo::Guest).login;
    QString categories = QStringLiteral("AS026");
    QString accounts = QStringLiteral("AS001");

    QCOMPARE(f.session.login->TaskAccess(categories, -1, 0), HostTrue);
    QCOMPARE(other->TaskAccess(accounts, -1, 0), HostTrue);
    // The lock is not the right: guest, without the right, still cannot get a held lock.
    QCOMPARE(other->TaskAccess(categories, -1, 0), HostFalse);
    QString bad = QStringLiteral("AS 026;");
    QCOMPARE(other->TaskAccess(bad, -1, 0), HostFalse);
    QVERIFY(!other->LastMessage().isEmpty());
}

void tst_FunctionLock::endingTheServiceGivesItBack()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    QString function = QStringLiteral("AS026");
    {
        auto session = f.Open(ledger::Demo::Guest);
        QCOMPARE(session.login->TaskAccess(function, -1, 0), HostTrue);
    }
    QCOMPARE(f.session.login->TaskAccess(function, -1, 0), HostTrue);
}

void tst_FunctionLock::otherProcess_killedHolderStopsBlocking()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    HeldByOtherProgram s(engine);
    auto &[f, holder, function] = s;
    QCOMPARE(holder.ReadLine(), QStringLiteral("locked"));

    auto demo = f.session.login;
    QCOMPARE(demo->TaskAccess(function, -1, 0), HostFalse);
    QCOMPARE(demo->LastMessage(), kRefusedByHolder);

    holder.Kill();
    // The engine notices the dead session (PostgreSQL) or the kernel drops the file lock
    // (SQLite); the stale row of the holder does not stand in the way.
    QTRY_COMPARE_WITH_TIMEOUT(demo->TaskAccess(function, -1, 0), HostTrue, 60000);
    QCOMPARE(ledger::TaskLockTable::HolderOperator(*f.db, function, ledger::Demo::ZtNum), ledger::Demo::Operator);
    auto third = f.Open(ledger::Demo::Guest).login;
    QCOMPARE(third->TaskAccess(function, -1, 0), HostFalse);
    QCOMPARE(third->LastMessage(), QStringLiteral("操作员[demo]正在使用[凭证类别]功能，请稍后再试。"));
}

void tst_FunctionLock::otherProcess_releaseGivesItBack()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    HeldByOtherProgram s(engine);
    auto &[f, holder, function] = s;
    QCOMPARE(holder.ReadLine(), QStringLiteral("locked"));
    QCOMPARE(f.session.login->TaskAccess(function, -1, 0), HostFalse);

    holder.Send("release");
    QCOMPARE(holder.ReadLine(), QStringLiteral("released"));
    QCOMPARE(f.session.login->TaskAccess(function, -1, 0), HostTrue);
    // And the other way round: the other program is refused, naming demo.
    HolderProcess second;
    second.Start(f.url);
    QCOMPARE(second.ReadLine(), QStringLiteral("refused 操作员[demo]正在使用[凭证类别]功能，请稍后再试。"));
}

void tst_FunctionLock::sqlite_everyNameOfTheLedgerMeetsTheLock_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("symbolic link") << "symlink";
    QTest::newRow("hard link in another folder") << "hardlink";
    QTest::newRow("path through . and ..") << "dots";
    QTest::newRow("every other file beside the ledger removed") << "removed";
}

void tst_FunctionLock::sqlite_everyNameOfTheLedgerMeetsTheLock()
{
    QFETCH(QString, way);
    HeldByOtherProgram s(Engine::Sqlite);
    auto &[f, holder, function] = s;
    QCOMPARE(holder.ReadLine(), QStringLiteral("locked"));
    const QString file = f.db->Connection().databaseName();
    const QFileInfo info(file);
    QTemporaryDir elsewhere(info.absolutePath() + QStringLiteral("/other-XXXXXX"));

    QString name = file;
    if (way == QLatin1String("symlink")) {
        name = elsewhere.filePath(QStringLiteral("alias.sqlite"));
        QVERIFY(QFile::link(file, name));
    } else if (way == QLatin1String("hardlink")) {
        name = elsewhere.filePath(QStringLiteral("copy.sqlite"));
        // SQLite names its log after the path: through another name only the main file is seen.
        f.db->QueryValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()), 0);
    } else if (way == QLatin1String("dots")) {
        name = info.absolutePath() + QStringLiteral("/./") + QFileInfo(elsewhere.path()).fileName()
             + QStringLiteral("/../") + info.fileName();
    } else {
        for (const QFileInfo &other : QDir(info.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (!other.fileName().startsWith(info.fileName()))
                QVERIFY(QFile::remove(other.absoluteFilePath()));
        }
    }

    auto session = f.Open(ledger::Demo::Operator);
    if (name != file)
        session = ledger::OpenSession(QStringLiteral("sqlite:") + name, ledger::Demo::Operator);
    QCOMPARE(session.login->TaskAccess(function, -1, 0), HostFalse);
    QCOMPARE(session.login->LastMessage(), kRefusedByHolder);
}

// Two holders one after the other (the first lost its lock without knowing): when the first
// gives back, the row of the one who holds the lock now stays.
void tst_FunctionLock::givingBackNeverRemovesAnotherHoldersRow()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    const QString function = QStringLiteral("AS026");
    const auto first = ledger::TaskLockTable::WriteHolder(*f.db, function, ledger::Demo::ZtNum, kHolder);
    const auto now = ledger::TaskLockTable::WriteHolder(*f.db, function, ledger::Demo::ZtNum, ledger::Demo::Guest);

    ledger::TaskLockTable::ClearHolder(*f.db, function, ledger::Demo::ZtNum, first);
    QCOMPARE(ledger::TaskLockTable::HolderOperator(*f.db, function, ledger::Demo::ZtNum), ledger::Demo::Guest);

    ledger::TaskLockTable::ClearHolder(*f.db, function, ledger::Demo::ZtNum, now);
    QVERIFY(ledger::TaskLockTable::HolderOperator(*f.db, function, ledger::Demo::ZtNum).isEmpty());
}

// A shared lock on the byte, as any account that may read the ledger can take, holds nobody
// out; a refusal never names a holder that was killed; the holders still exclude each other.
void tst_FunctionLock::sqlite_aReaderCannotBlockAndTheDeadAreNotNamed()
{
    HeldByOtherProgram s(Engine::Sqlite);
    auto &[f, holder, function] = s;
    QCOMPARE(holder.ReadLine(), QStringLiteral("locked"));
    holder.Kill(); // its row stays behind
    const QString file = f.db->Connection().databaseName();
    QVERIFY(QFile::setPermissions(QFileInfo(file).absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                      | QFile::ReadOther | QFile::ExeOther));
    HolderProcess reader;
    reader.Share(file, function);
    QCOMPARE(reader.ReadLine(), QStringLiteral("shared"));

    auto demo = f.session.login;
    QVERIFY2(demo->TaskAccess(function, -1, 0) == HostTrue, qPrintable(demo->LastMessage()));
    QCOMPARE(ledger::TaskLockTable::HolderOperator(*f.db, function, ledger::Demo::ZtNum), ledger::Demo::Operator);
    HolderProcess second;
    second.Start(f.url);
    QCOMPARE(second.ReadLine(), QStringLiteral("refused 操作员[demo]正在使用[凭证类别]功能，请稍后再试。"));

    QCOMPARE(demo->TaskAccess(function, 0, 0), HostTrue);
    HolderProcess third;
    third.Start(f.url);
    QCOMPARE(third.ReadLine(), QStringLiteral("locked"));
    QCOMPARE(demo->TaskAccess(function, -1, 0), HostFalse);
    QCOMPARE(demo->LastMessage(), kRefusedByHolder);
}

// sB's account set keeps its ledger in sA (another account-set number, too): editing through
// sB meets the lock of an editor of sA, and the other way round.
void tst_FunctionLock::lockIsOnTheLedgerWrittenHoweverReached()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture a(engine, DemoKind::Empty);
    LedgerFixture b(engine, DemoKind::Empty);
    b.db->Execute(QStringLiteral("UPDATE sys_accountset SET cLedgerUrl = ?, cZtNum = ?"), {a.url, QStringLiteral("777")});
    QString function = QStringLiteral("AS026");
    auto throughB = ledger::OpenSession(b.url, ledger::Demo::Operator);
    QCOMPARE(std::dynamic_pointer_cast<data::SqlDatabase>(throughB.ledger->LedgerDatabase())->DisplayUrl(), a.url);

    QCOMPARE(a.session.login->TaskAccess(function, -1, 0), HostTrue);
    QCOMPARE(throughB.login->TaskAccess(function, -1, 0), HostFalse);
    QCOMPARE(throughB.login->LastMessage(), QStringLiteral("[凭证类别]功能正在被其他操作员使用，请稍后再试。"));

    QCOMPARE(a.session.login->TaskAccess(function, 0, 0), HostTrue);
    QCOMPARE(throughB.login->TaskAccess(function, -1, 0), HostTrue);
    QCOMPARE(a.session.login->TaskAccess(function, -1, 0), HostFalse);
    // The holder row stays in the settings database it came through; giving back there frees
    // the ledger.
    QCOMPARE(ledger::TaskLockTable::HolderOperator(*b.db, function, QStringLiteral("777")), ledger::Demo::Operator);
    QCOMPARE(throughB.login->TaskAccess(function, 0, 0), HostTrue);
    QCOMPARE(a.session.login->TaskAccess(function, -1, 0), HostTrue);
}

namespace {

// A login role that may connect to the ledger and read every table, nothing more; dropped
// with what was granted to it at the end.
struct ReaderRole {
    data::SqlDatabase &admin;
    QString name = QStringLiteral("vcat_reader_%1").arg(QCoreApplication::applicationPid());
    QString url;

    ReaderRole(data::SqlDatabase &db, const QString &ledgerUrl) : admin(db)
    {
        admin.Execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(name));
        const QString database = admin.QueryValue(QStringLiteral("SELECT current_database()")).toString();
        admin.Execute(QStringLiteral("GRANT CONNECT ON DATABASE \"%1\" TO %2").arg(database, name));
        admin.Execute(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(name));
        QUrl u(ledgerUrl);
        u.setUserName(name);
        url = u.toString();
    }
    ~ReaderRole()
    {
        try {
            admin.Execute(QStringLiteral("DROP OWNED BY %1").arg(name));
            admin.Execute(QStringLiteral("DROP ROLE %1").arg(name));
        } catch (const DataError &e) {
            qWarning("role %s left: %s", qPrintable(name), qPrintable(e.Description()));
        }
    }
};

} // namespace

// A role that may only read the ledger tries everything it can: the advisory lock the lock
// once was, the application name of a holder whose session ended, and the program itself. The
// operator who may write still gets the lock.
void tst_FunctionLock::postgres_readOnlyRoleNeverHoldsTheLock()
{
    VCAT_REQUIRE_POSTGRES();
    LedgerFixture f(Engine::Postgres, DemoKind::Empty);
    QString function = QStringLiteral("AS026");
    const auto stale = ledger::TaskLockTable::WriteHolder(*f.db, function, ledger::Demo::ZtNum, kHolder);
    ReaderRole reader(*f.db, f.url);
    {
        auto byHand = data::SqlDatabase::Open(reader.url);
        // The lock was an advisory lock keyed by function and account set, later by function only.
        for (const QString &named : {function + QStringLiteral("/") + ledger::Demo::ZtNum, function}) {
            const QByteArray digest = QCryptographicHash::hash(named.toUtf8(), QCryptographicHash::Sha1);
            QVERIFY(byHand->QueryValue(QStringLiteral("SELECT pg_try_advisory_lock(CAST(? AS integer), CAST(? AS integer))"),
                                       {0x56434154, qFromBigEndian<qint32>(digest.constData())})
                        .toBool());
        }
        byHand->QueryValue(QStringLiteral("SELECT set_config('application_name', ?, false)"),
                           {ledger::PgFunctionLock::Mark(function, ledger::Demo::ZtNum, stale)});
        QVERIFY_THROWS_EXCEPTION(DataError, ledger::TaskLockTable::WriteHolder(*byHand, function,
                                                                               ledger::Demo::ZtNum, kHolder));
        auto readerSession = ledger::OpenSession(reader.url, ledger::Demo::Operator);
        QCOMPARE(readerSession.login->TaskAccess(function, -1, 0), HostFalse);
        QCOMPARE(readerSession.login->LastMessage(), QStringLiteral("当前数据库角色不能修改账套，不能使用[凭证类别]功能。"));
        QVERIFY(!readerSession.login->CheckFailure());

        QCOMPARE(f.session.login->TaskAccess(function, -1, 0), HostTrue);
        QCOMPARE(ledger::TaskLockTable::HolderOperator(*f.db, function, ledger::Demo::ZtNum), ledger::Demo::Operator);
        // And the reader, by hand or through the program, still cannot take it from the holder.
        QCOMPARE(readerSession.login->TaskAccess(function, -1, 0), HostFalse);
    }
    QCOMPARE(f.session.login->TaskAccess(function, 0, 0), HostTrue);
}

QTEST_GUILESS_MAIN(tst_FunctionLock)
#include "tst_functionlock.moc"
