#include "DataError.h"
#include "HistoryEntry.h"
#include "HostRun.h"
#include "SqlDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using vcat::DataError;
using vcat::test::HostRun;
using Db = std::shared_ptr<vcat::data::SqlDatabase>;

// The change history against those who would cut, empty, rewrite or forge it: a lost start and a
// cut tail are found, and on PostgreSQL neither the ledger's owner role nor a role that may only
// connect can take it apart or write an entry of its own.
class HistoryGuardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void lostStart_data();
    void lostStart();
    void keptHead_data();
    void keptHead();
    void ownerRole_data();
    void ownerRole();
    void forgedEntry_data();
    void forgedEntry();
    void wantOfRight_data();
    void wantOfRight();

private:
    // A ledger holding five entries, imported by demo. PostgreSQL: a database that the owner role
    // owns, made by "vcatset init" run as the superuser or as that owner.
    struct Ledger {
        QString url;      // as the operators reach it (SQLite: the file; PostgreSQL: the owner role)
        QString superUrl; // PostgreSQL: the superuser's
        QString visitorUrl; // PostgreSQL: a role granted CONNECT and nothing else
        QString readerUrl;  // PostgreSQL: a role granted CONNECT and SELECT on the ledger's tables
        QString table;    // where the entries are, for the superuser's own statements
    };
    Ledger FiveEntries(const QString &engine, const QString &initBy = QStringLiteral("superuser"));
    // A source with one category the ledger lacks: importing it is one change.
    QString OneMoreCategory();
    HostRun Run(const QStringList &args);
    QString RoleUrl(const QString &role, const QString &database) const;

    QTemporaryDir m_dir;
    int m_count = 0;
    QString m_owner;
    QString m_visitor;
    QString m_reader;
    QString m_source;
};

namespace {

const QString kCategory = QStringLiteral("INSERT INTO dsign (csign, isignseq, ctext, itype) VALUES (?, ?, ?, ?)");

bool HasServer() { return !qEnvironmentVariableIsEmpty("VCAT_TEST_PG_URL"); }

#define REQUIRE_SERVER_FOR(engine)                                                                \
    do {                                                                                          \
        if ((engine) == QLatin1String("postgresql") && !HasServer()) {                            \
            if (qEnvironmentVariableIsSet("CI"))                                                  \
                QFAIL("VCAT_TEST_PG_URL is not set");                                             \
            QSKIP("VCAT_TEST_PG_URL is not set");                                                 \
        }                                                                                         \
    } while (false)

QString Pid() { return QString::number(QCoreApplication::applicationPid()); }

Db Server() { return vcat::data::SqlDatabase::Open(qEnvironmentVariable("VCAT_TEST_PG_URL")); }

int Count(vcat::data::SqlDatabase &db, const QString &select) { return db.QueryValue(select).toInt(); }

QStringList Column(vcat::data::SqlDatabase &db, const QString &select, const QVariantList &params = {})
{
    QSqlQuery q(db.Connection());
    q.prepare(select);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        qFatal("%s", qPrintable(select));
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

// The first line of a run's output or error, for a failure's message.
QString Said(const HostRun &run) { return (run.out + run.err).join(QLatin1Char('\n')); }

// A statement that must go through: its failure fails the case instead of ending the run.
bool Ran(vcat::data::SqlDatabase &db, const QString &statement)
{
    try {
        db.Execute(statement);
        return true;
    } catch (const DataError &e) {
        qWarning("%s: %s", qPrintable(statement), qPrintable(e.EngineText()));
        return false;
    }
}

} // namespace

void HistoryGuardTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Five categories, every account in the demo chart: each comes in as one entry.
    m_source = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("source.sqlite"));
    QCOMPARE(Run({"init", "--ledger", m_source, "--demo", "empty"}).exitCode, 0);
    auto source = vcat::data::SqlDatabase::Open(m_source);
    source->Execute(kCategory, {"记", 1, "记账凭证", 0});
    source->Execute(kCategory, {"收", 2, "收款凭证", 1});
    source->Execute(kCategory, {"付", 3, "付款凭证", 2});
    source->Execute(kCategory, {"转", 4, "转账凭证", 0});
    source->Execute(kCategory, {"现", 5, "现金凭证", QVariant()});
    for (const char *sign : {"收", "付"})
        source->Execute(QStringLiteral("INSERT INTO dsigns (csign, ccode) VALUES (?, '1002')"), {QString::fromUtf8(sign)});
    if (!HasServer())
        return;
    m_owner = QStringLiteral("vcat_owner_") + Pid();
    m_visitor = QStringLiteral("vcat_visitor_") + Pid();
    m_reader = QStringLiteral("vcat_reader_") + Pid();
    auto server = Server();
    server->Execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(m_owner));
    server->Execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(m_visitor));
    server->Execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(m_reader));
}

void HistoryGuardTest::cleanupTestCase()
{
    if (!HasServer() || m_owner.isEmpty())
        return;
    auto server = Server();
    for (const QString &name : Column(*server, QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ?"),
                                                   {QStringLiteral("vcat_guard_") + Pid() + QStringLiteral("_%")}))
        server->Execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
    server->Execute(QStringLiteral("DROP ROLE %1").arg(m_owner));
    server->Execute(QStringLiteral("DROP ROLE %1").arg(m_visitor));
    server->Execute(QStringLiteral("DROP ROLE %1").arg(m_reader));
}

HostRun HistoryGuardTest::Run(const QStringList &args) { return HostRun::Start(args, HostRun::Environment(m_dir.path())); }

QString HistoryGuardTest::RoleUrl(const QString &role, const QString &database) const
{
    QUrl url(qEnvironmentVariable("VCAT_TEST_PG_URL"));
    url.setUserName(role);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

HistoryGuardTest::Ledger HistoryGuardTest::FiveEntries(const QString &engine, const QString &initBy)
{
    Ledger ledger;
    const QString name = QStringLiteral("vcat_guard_%1_%2").arg(Pid()).arg(++m_count);
    if (engine == QLatin1String("sqlite")) {
        ledger.url = QStringLiteral("sqlite:") + m_dir.filePath(name + QStringLiteral(".sqlite"));
        ledger.table = QStringLiteral("dsign_history");
    } else {
        Server()->Execute(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(name, m_owner));
        ledger.url = RoleUrl(m_owner, name);
        ledger.superUrl = RoleUrl(QUrl(qEnvironmentVariable("VCAT_TEST_PG_URL")).userName(), name);
        ledger.visitorUrl = RoleUrl(m_visitor, name);
        ledger.readerUrl = RoleUrl(m_reader, name);
        ledger.table = initBy == QLatin1String("owner") ? QStringLiteral("dsign_history")
                                                        : QStringLiteral("vcat_history.dsign_history");
    }
    const QString initUrl = initBy == QLatin1String("owner") || ledger.superUrl.isEmpty() ? ledger.url : ledger.superUrl;
    const HostRun init = Run({"init", "--ledger", initUrl, "--demo", "empty"});
    if (init.exitCode != 0) {
        qWarning() << init.err;
        return {};
    }
    if (!ledger.superUrl.isEmpty()) {
        auto db = vcat::data::SqlDatabase::Open(ledger.superUrl);
        db->Execute(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2, %3, %4").arg(name, m_owner, m_visitor, m_reader));
        db->Execute(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(m_reader));
        // Made by the superuser, the ledger's tables are the operators' only by grant.
        if (initBy != QLatin1String("owner")) {
            db->Execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(m_owner));
            db->Execute(QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(m_owner));
        }
    }
    if (Run({"import", "--from", m_source, "--ledger", ledger.url}).exitCode != 0)
        return {};
    return ledger;
}

QString HistoryGuardTest::OneMoreCategory()
{
    const QString url = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("more%1.sqlite").arg(++m_count));
    if (Run({"init", "--ledger", url, "--demo", "empty"}).exitCode != 0)
        return {};
    vcat::data::SqlDatabase::Open(url)->Execute(kCategory, {"银", 1, "银行凭证", 0});
    return url;
}

void HistoryGuardTest::lostStart_data()
{
    QTest::addColumn<QString>("engine");
    // %T: the entries' table, %S: the start's mark, %C: what drops the view over it on PostgreSQL
    QTest::addColumn<QStringList>("tamper");
    QTest::addColumn<QString>("found");      // what --verify says
    for (const char *engine : {"sqlite", "postgresql"}) {
        auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", engine, name) << QString::fromLatin1(engine);
        };
        row("the table dropped") << QStringList{"drop table %T%C"} << "不见了";
        row("every entry deleted") << QStringList{"delete from %T"} << "起始";
        row("the start entry deleted") << QStringList{"delete from %T where i_seq=0"} << "起始";
        row("the start's mark dropped") << QStringList{"drop table %S"} << "起始";
        row("a second mark, its guard dropped")
            << QStringList{"drop index %S_one", "insert into %S (chash) values ('" + QString(64, QLatin1Char('a')) + "')"}
            << "标记";
        row("the table dropped and made again, empty")
            << QStringList{"create table history_copy as select * from %T where i_seq<0", "drop table %T%C",
                           "alter table history_copy rename to dsign_history"}
            << "起始";
    }
}

// What was lost is named by --verify (exit 4), and no change starts a new history over it.
void HistoryGuardTest::lostStart()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, tamper);
    QFETCH(QString, found);
    REQUIRE_SERVER_FOR(engine);
    const Ledger ledger = FiveEntries(engine);
    QVERIFY(!ledger.url.isEmpty());
    // On PostgreSQL only a superuser gets this far: past the grants and the checks.
    auto db = vcat::data::SqlDatabase::Open(ledger.superUrl.isEmpty() ? ledger.url : ledger.superUrl);
    if (engine == QLatin1String("postgresql"))
        db->Execute(QStringLiteral("SET session_replication_role = replica"));
    const QString mark = QString(ledger.table).replace(QStringLiteral("dsign_history"), QStringLiteral("dsign_history_start"));
    for (QString statement : tamper) {
        if (engine == QLatin1String("postgresql") && statement.startsWith(QLatin1String("alter table history_copy"))) {
            QVERIFY(Ran(*db, QStringLiteral("alter table history_copy set schema vcat_history")));
            statement = QStringLiteral("alter table vcat_history.history_copy rename to dsign_history");
        }
        const QString cascade = engine == QLatin1String("postgresql") ? QStringLiteral(" cascade") : QString();
        QVERIFY(Ran(*db, statement.replace(QStringLiteral("%T"), ledger.table)
                             .replace(QStringLiteral("%S"), mark)
                             .replace(QStringLiteral("%C"), cascade)));
    }
    // A table made by hand is the operators' to read only by grant.
    if (engine == QLatin1String("postgresql") && tamper.join(QLatin1Char(' ')).contains(QLatin1String("history_copy")))
        QVERIFY(Ran(*db, QStringLiteral("grant select on %1 to public").arg(ledger.table)));
    const QStringList categories = Column(*db, QStringLiteral("select csign from dsign order by csign"));

    const HostRun verify = Run({"history", "--ledger", ledger.url, "--verify"});
    QCOMPARE(verify.exitCode, 4);
    QCOMPARE(verify.out.size(), 1);
    QVERIFY2(verify.out.first().contains(found), qPrintable(verify.out.first()));

    const HostRun change = Run({"import", "--from", OneMoreCategory(), "--ledger", ledger.url});
    QCOMPARE(change.exitCode, 1);
    QVERIFY2(change.err.join(QLatin1Char('\n')).contains(QStringLiteral("变更记录")), qPrintable(Said(change)));
    QCOMPARE(Column(*db, QStringLiteral("select csign from dsign order by csign")), categories);
    QCOMPARE(Run({"history", "--ledger", ledger.url, "--verify"}).out, verify.out);
}

void HistoryGuardTest::keptHead_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("tamper"); // run by the file's user or the superuser
    QTest::addColumn<QString>("head");   // %H: the head printed before
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    for (const char *engine : {"sqlite", "postgresql"}) {
        auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", engine, name) << QString::fromLatin1(engine);
        };
        row("untouched: the head reached") << "" << "5:%H" << 0 << "^变更记录完整，共 5 条，链头 5:%H$";
        row("untouched: an older head reached") << "" << "3:%3" << 0 << "^变更记录完整，共 5 条，链头 5:%H$";
        row("the last two cut off") << "delete from %T where i_seq>=4" << "5:%H" << 4
                                    << "^变更记录被截短：保存的链头 5:%H 不在了，记录只到第 3 条$";
        row("the last one rewritten") << "update %T set coperator='guest' where i_seq=5" << "5:%H" << 4
                                      << "^第 5 条（.* 引入 现）被改动过$";
        row("another hash at that number") << "" << "5:%3" << 4
                                           << "^第 5 条与保存的链头 5:%3 不同：记录被改写过$";
    }
}

// --verify prints the chain's head; a head kept outside shows a cut or rewritten tail.
void HistoryGuardTest::keptHead()
{
    QFETCH(QString, engine);
    QFETCH(QString, tamper);
    QFETCH(QString, head);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    REQUIRE_SERVER_FOR(engine);
    const Ledger ledger = FiveEntries(engine);
    QVERIFY(!ledger.url.isEmpty());
    auto db = vcat::data::SqlDatabase::Open(ledger.superUrl.isEmpty() ? ledger.url : ledger.superUrl);
    const QString last = db->QueryValue(QStringLiteral("select chash from dsign_history where i_seq=5")).toString();
    const QString third = db->QueryValue(QStringLiteral("select chash from dsign_history where i_seq=3")).toString();
    const HostRun first = Run({"history", "--ledger", ledger.url, "--verify"});
    QCOMPARE(first.out, QStringList{QStringLiteral("变更记录完整，共 5 条，链头 5:") + last});
    if (!tamper.isEmpty()) {
        if (engine == QLatin1String("postgresql"))
            db->Execute(QStringLiteral("SET session_replication_role = replica"));
        QVERIFY(Ran(*db, QString(tamper).replace(QStringLiteral("%T"), ledger.table)));
    }
    auto fill = [&](QString text) { return text.replace(QStringLiteral("%H"), last).replace(QStringLiteral("%3"), third); };

    const HostRun verify = Run({"history", "--ledger", ledger.url, "--verify", "--head", fill(head)});

    QCOMPARE(verify.exitCode, exitCode);
    QCOMPARE(verify.out.size(), 1);
    QVERIFY2(verify.out.first().contains(QRegularExpression(fill(out))), qPrintable(verify.out.first()));
}

void HistoryGuardTest::ownerRole_data()
{
    QTest::addColumn<QString>("initBy");
    QTest::addColumn<QStringList>("setup");      // run as the owner role first, whatever comes of it
    QTest::addColumn<QStringList>("statements"); // run as the owner role, each on its own
    QTest::addColumn<bool>("refused");           // every statement refused
    QTest::addColumn<int>("changeExit");         // a change afterwards
    QTest::addColumn<int>("verifyExit");
    QTest::addColumn<QString>("verifyOut");
    const QString whole6 = QStringLiteral("^变更记录完整，共 6 条，链头 6:");
    // Init run by the superuser: the history belongs to a role nobody logs in as.
    QTest::newRow("superuser's init: the table dropped")
        << "superuser" << QStringList{}
        << QStringList{"drop table vcat_history.dsign_history", "drop schema vcat_history cascade",
                       "alter table vcat_history.dsign_history disable trigger all"}
        << true << 0 << 0 << whole6;
    QTest::newRow("superuser's init: the name in public dropped")
        << "superuser" << QStringList{} << QStringList{"drop view dsign_history"} << false << 0 << 0 << whole6;
    QTest::newRow("superuser's init: rights taken, then deleted")
        << "superuser"
        << QStringList{"grant delete, update, truncate on vcat_history.dsign_history to current_user",
                       "grant delete, update, truncate on vcat_history.dsign_history_start to current_user"}
        << QStringList{"delete from vcat_history.dsign_history", "update vcat_history.dsign_history set coperator='guest'",
                       "truncate vcat_history.dsign_history", "delete from vcat_history.dsign_history_start"}
        << true << 0 << 0 << whole6;
    // Init run by the owner: it owns the table, the checks still refuse its own changes.
    QTest::newRow("owner's init: rights taken, then deleted")
        << "owner"
        << QStringList{"grant delete, update, truncate on dsign_history to current_user",
                       "grant delete, update, truncate on dsign_history_start to current_user"}
        << QStringList{"delete from dsign_history", "update dsign_history set coperator='guest'", "truncate dsign_history",
                       "delete from dsign_history_start"}
        << true << 0 << 0 << whole6;
    QTest::newRow("owner's init: a second start mark")
        << "owner" << QStringList{}
        << QStringList{"insert into dsign_history_start (chash) values ('" + QString(64, QLatin1Char('a')) + "')"}
        << true << 0 << 0 << whole6;
    QTest::newRow("owner's init: the table dropped")
        << "owner" << QStringList{} << QStringList{"drop table dsign_history"} << false << 1 << 4 << "不见了";
}

// The ledger's owner role, the one operators log in as, tries to take the history apart.
void HistoryGuardTest::ownerRole()
{
    QFETCH(QString, initBy);
    QFETCH(QStringList, setup);
    QFETCH(QStringList, statements);
    QFETCH(bool, refused);
    QFETCH(int, changeExit);
    QFETCH(int, verifyExit);
    QFETCH(QString, verifyOut);
    REQUIRE_SERVER_FOR(QStringLiteral("postgresql"));
    const Ledger ledger = FiveEntries(QStringLiteral("postgresql"), initBy);
    QVERIFY(!ledger.url.isEmpty());
    auto owner = vcat::data::SqlDatabase::Open(ledger.url);
    QCOMPARE(owner->QueryValue(QStringLiteral("select pg_get_userbyid(datdba) from pg_database where datname=current_database()"))
                 .toString(),
             m_owner);
    for (const QString &statement : setup) {
        try {
            owner->Execute(statement);
        } catch (const DataError &) {
        }
    }

    for (const QString &statement : statements) {
        bool failed = false;
        try {
            owner->Execute(statement);
        } catch (const DataError &) {
            failed = true;
        }
        QVERIFY2(failed == refused, qPrintable(statement));
    }
    const HostRun change = Run({"import", "--from", OneMoreCategory(), "--ledger", ledger.url});
    QVERIFY2(change.exitCode == changeExit, qPrintable(Said(change)));

    const HostRun verify = Run({"history", "--ledger", ledger.url, "--verify"});
    QCOMPARE(verify.exitCode, verifyExit);
    QVERIFY2(verify.out.value(0).contains(QRegularExpression(verifyOut)), qPrintable(Said(verify)));
}

void HistoryGuardTest::forgedEntry_data()
{
    QTest::addColumn<QString>("initBy");
    QTest::addColumn<QString>("as");  // visitor: CONNECT alone; owner: may change the categories
    QTest::addColumn<QString>("into");
    QTest::addColumn<qint64>("seq");  // 0: the next number
    QTest::addColumn<QString>("time"); // empty: the server's now
    for (const char *initBy : {"superuser", "owner"}) {
        const QString table = QString::fromLatin1(initBy) == QLatin1String("owner") ? QStringLiteral("dsign_history")
                                                                                   : QStringLiteral("vcat_history.dsign_history");
        auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s's init: %s", initBy, name) << QString::fromLatin1(initBy);
        };
        row("CONNECT alone: a back-dated entry naming guest") << "visitor" << table << qint64(0) << "2020-01-02 09:00:00";
        row("CONNECT alone: an entry of now") << "visitor" << table << qint64(0) << "";
        row("CONNECT alone: through the name in public") << "visitor" << "dsign_history" << qint64(0) << "";
        row("CONNECT alone: the last number there is") << "visitor" << table << qint64(2147483647) << "";
        row("the owner role: a back-dated entry") << "owner" << table << qint64(0) << "2020-01-02 09:00:00";
        row("the owner role: the last number there is") << "owner" << table << qint64(2147483647) << "";
    }
}

// An entry chained as the component would chain it, written by a role that is not the component
// changing a category: refused, the history stays whole and the next change goes on.
void HistoryGuardTest::forgedEntry()
{
    QFETCH(QString, initBy);
    QFETCH(QString, as);
    QFETCH(QString, into);
    QFETCH(qint64, seq);
    QFETCH(QString, time);
    REQUIRE_SERVER_FOR(QStringLiteral("postgresql"));
    const Ledger ledger = FiveEntries(QStringLiteral("postgresql"), initBy);
    QVERIFY(!ledger.url.isEmpty());
    auto writer = vcat::data::SqlDatabase::Open(as == QLatin1String("owner") ? ledger.url : ledger.visitorUrl);
    auto super = vcat::data::SqlDatabase::Open(ledger.superUrl);
    vcat::history::HistoryEntry e;
    e.seq = seq ? seq : 6;
    e.time = time.isEmpty() ? writer->QueryValue(QStringLiteral("select to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')")).toString()
                            : time;
    e.operatorName = QStringLiteral("guest");
    e.action = vcat::history::Action::Changed;
    e.sign = QStringLiteral("记");
    e.before = vcat::history::CategoryState{"记", "记账凭证", 0, QString(), 1};
    e.after = vcat::history::CategoryState{"记", "记账凭证", 1, QStringLiteral("1001"), 1};
    // Through the name every reader knows.
    e.prevHash = super->QueryValue(QStringLiteral("select chash from dsign_history where i_seq=5")).toString();
    e.hash = vcat::history::EntryHash(e);

    bool refused = false;
    try {
        writer->Execute(QStringLiteral("insert into %1 (i_seq, ctime, coperator, caction, csign, csignold, ctextold, itypeold, "
                                       "ccodesold, iseqold, csignnew, ctextnew, itypenew, ccodesnew, iseqnew, cprevhash, chash) "
                                       "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                            .arg(into),
                        {e.seq, e.time, e.operatorName, e.action, e.sign, e.before->sign, e.before->name, e.before->type,
                         e.before->codes, e.before->position, e.after->sign, e.after->name, e.after->type, e.after->codes,
                         e.after->position, e.prevHash, e.hash});
    } catch (const DataError &) {
        refused = true;
    }
    QVERIFY(refused);

    const HostRun change = Run({"import", "--from", OneMoreCategory(), "--ledger", ledger.url});
    QVERIFY2(change.exitCode == 0, qPrintable(Said(change)));
    const HostRun verify = Run({"history", "--ledger", ledger.url, "--verify"});
    QCOMPARE(verify.exitCode, 0);
    QVERIFY2(verify.out.value(0).startsWith(QStringLiteral("变更记录完整，共 6 条，链头 6:")), qPrintable(Said(verify)));
    QCOMPARE(Count(*super, QStringLiteral("select count(*) from dsign_history where coperator='guest'")), 0);
}

void HistoryGuardTest::wantOfRight_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("as");       // visitor: CONNECT alone; reader: CONNECT and SELECT
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");     // how the one line on stderr starts
    QTest::addColumn<QString>("alsoSaid"); // and what else it says
    // import refuses for want of a right with 3, as for the operator's right; book has no 3.
    QTest::newRow("import as a role that may only connect")
        << "import" << "visitor" << 3 << "vcatset: 错误 3033：没有权限：不能读取数据表 sys_operator" << "";
    // Booking holds the categories' rows with FOR SHARE, which needs more than SELECT.
    QTest::newRow("book as a role that may only read")
        << "book" << "reader" << 1 << "vcatset: 错误 3033：没有权限：不能锁定数据表 dsign（已记 0 张凭证" << "起没有记账）";
}

// A statement the server refuses for want of a privilege says so, not a bare failure, and the
// ledger stays as it was.
void HistoryGuardTest::wantOfRight()
{
    QFETCH(QString, command);
    QFETCH(QString, as);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(QString, alsoSaid);
    REQUIRE_SERVER_FOR(QStringLiteral("postgresql"));
    const Ledger ledger = FiveEntries(QStringLiteral("postgresql"));
    QVERIFY(!ledger.url.isEmpty());
    const QString url = as == QLatin1String("visitor") ? ledger.visitorUrl : ledger.readerUrl;
    QStringList args{command, "--ledger", url};
    if (command == QLatin1String("import")) {
        const QString source = OneMoreCategory();
        QVERIFY(!source.isEmpty());
        args << "--from" << source;
    } else {
        const QString csv = m_dir.filePath(QStringLiteral("vouchers%1.csv").arg(++m_count));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray year = QByteArray::number(QDate::currentDate().year());
        file.write("期间,类别字,凭证号,日期,科目,摘要,借方,贷方\n1,记,1," + year + "-01-05,1001,收款,10,\n1,记,1," + year
                   + "-01-05,6001,收款,,10\n");
        file.close();
        args << "--csv" << csv;
    }
    auto super = vcat::data::SqlDatabase::Open(ledger.superUrl);
    const int entries = Count(*super, QStringLiteral("select count(*) from %1").arg(ledger.table));

    const HostRun run = Run(args);

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err.size(), 1);
    QVERIFY2(run.err.first().startsWith(said), qPrintable(Said(run)));
    QVERIFY2(run.err.first().contains(alsoSaid), qPrintable(Said(run)));
    QCOMPARE(Count(*super, QStringLiteral("select count(*) from %1").arg(ledger.table)), entries);
    QCOMPARE(Count(*super, QStringLiteral("select count(*) from dsign")), 5);
    QCOMPARE(Count(*super, QStringLiteral("select count(*) from gl_accvouch")), 0);
}

QTEST_GUILESS_MAIN(HistoryGuardTest)
#include "tst_history_guard.moc"
