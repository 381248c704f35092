/*
 * Drives each engine into its own failures (broken rules, held rows, timeouts, lost connections, a
 * damaged file, a read that fails part way) and checks that each reaches the caller as a DataError
 * under the shared number table, with the Chinese text from DataErrorText and the engine's own
 * text kept. Each case builds a database through CategoryTables, adds rules with AddRules or rows
 * with FillCategories, and stores the failing call in op. ErrorFrom or ErrorOf then judges op, and
 * the test checks what the tables still hold. The last slots check only the text side: each
 * number's Chinese description, and the refusal text PermissionText builds from a server message
 * and its statement.
 */
#include "CategoryTables.h"
#include "DataCases.h"

#include "DataError.h"
#include "PermissionText.h"
#include "SqlDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using vcat::DataError;
using vcat::data::Engine;
using vcat::data::SqlDatabase;
using vcat::test::CategoryTables;
using vcat::test::ErrorFrom;
using vcat::test::ErrorOf;
namespace Err = vcat::DataErrorNumber;

namespace {

// The failing row sits four fifths of the way through, so a read has already taken thousands of
// rows when it fails; backendEndedMidFetchIsConnectionLost scales both values by ten.
constexpr int kRows = 5000;
constexpr int kFailingRow = 4000;

// An expression over column col that fails on the row where col is kFailingRow and nowhere
// else, so that the rows before it have been fetched when it fails.
QString FailsAt(Engine engine, const QString &col)
{
    // SQLite: abs of the smallest 64-bit integer has no positive result, so SQLite raises an
    // integer overflow error instead of returning a value; on other rows abs leaves the positive
    // col unchanged.
    if (engine == Engine::Sqlite)
        return QStringLiteral("abs(CASE WHEN %1 = %2 THEN -9223372036854775807 - 1 ELSE %1 END)").arg(col).arg(kFailingRow);
    // PostgreSQL: on row 4000 the divisor is 4000 - 4000 = 0, so the statement fails with division
    // by zero; the ELSE branch keeps the division away from every other row.
    return QStringLiteral("CASE WHEN %1 = %2 THEN 1 / (%1 - %2) ELSE %1 END").arg(col).arg(kFailingRow);
}

// Yields the integers 1 to kRows in a column i, through a recursive CTE on SQLite and
// generate_series on PostgreSQL; FillCategories wraps it as a derived table named n.
QString Numbers(Engine engine)
{
    if (engine == Engine::Sqlite)
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "SELECT i FROM n").arg(kRows);
    return QStringLiteral("SELECT i FROM generate_series(1, %1) AS g(i)").arg(kRows);
}

// Inserts kRows rows into dsign with isignseq running 1 to kRows and a different sign on each, so
// an expression built by FailsAt on isignseq meets kFailingRow exactly once.
void FillCategories(CategoryTables &t)
{
    // Signs are at most two characters: one Han character a row.
    const QString sign = t.db->engine() == Engine::Sqlite ? QStringLiteral("char(19968 + i)") : QStringLiteral("chr(19968 + i)");
    // %1 is the engine's function for a character from a code point (char on SQLite, chr on
    // PostgreSQL), and %2 is the number query.
    t.db->Execute(QStringLiteral("insert into dsign (csign, isignseq, ctext) select %1, i, 'category' FROM (%2) AS n")
                      .arg(sign, Numbers(t.db->engine())));
}

// Tables whose rules each engine enforces itself: a CHECK, a NOT NULL and a trigger that
// refuses one value.
void AddRules(CategoryTables &t)
{
    // The key column is spelled for the engine in use, so the inserts on amounts below give only
    // amount.
    const QString key = vcat::data::GeneratedKeyColumn(t.db->engine());
    t.db->Execute(QStringLiteral("CREATE TABLE amounts (i_id %1, amount INTEGER NOT NULL CHECK (amount >= 0))").arg(key));
    // SQLite raises the abort straight from the trigger body. PostgreSQL needs a plpgsql function
    // that raises, plus a row trigger that calls it. On both engines 13 passes the CHECK and only
    // the trigger refuses it.
    if (t.db->engine() == Engine::Sqlite) {
        t.db->Execute(QStringLiteral("CREATE TRIGGER amounts_refuse BEFORE INSERT ON amounts WHEN NEW.amount = 13 "
                                     "BEGIN SELECT RAISE(ABORT, 'unlucky'); END"));
    } else {
        t.db->Execute(QStringLiteral("CREATE FUNCTION amounts_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                     "IF NEW.amount = 13 THEN RAISE EXCEPTION 'unlucky'; END IF; RETURN NEW; END $$"));
        t.db->Execute(QStringLiteral("CREATE TRIGGER amounts_refuse BEFORE INSERT ON amounts FOR EACH ROW "
                                     "EXECUTE FUNCTION amounts_refuse()"));
    }
}

// One failure each that engineFailuresMapToOneTable can cause; its data table says which engines
// run each one and which number it must reach.
enum class Provoke {
    NotNull,
    Check,
    TriggerAbort,
    Unique,
    ForeignKey,
    KeyChangeUnderRelated,
    UnreferencedDelete,
    HeldByOther,
    StatementTimeout,
    ReadOnlyDatabase,
    CannotOpen,
    ConnectionLost,
    MissingTable,
    Syntax,
};

// Three ways of reading past the failing row: loading a whole recordset, asking for one value, and
// searching a recordset already open.
enum class Read { OpenRecordset, QueryValue, FindFirst };

} // namespace

// Registering both enums lets QFETCH carry them as data columns.
Q_DECLARE_METATYPE(Provoke)
Q_DECLARE_METATYPE(Read)

// Failures of the engines reach the caller under one number table, the same on both engines;
// a read that fails half way is a failure, never a short result.
class tst_Failures : public QObject {
    Q_OBJECT

private slots:
    void engineFailuresMapToOneTable_data();
    void engineFailuresMapToOneTable();
    void failedFetchIsFailure_data();
    void failedFetchIsFailure();
    void backendEndedMidFetchIsConnectionLost();
    void damagedPageIsCorruptNotShort();
    void failureCarriesOperationStatementAndChineseText_data();
    void failureCarriesOperationStatementAndChineseText();
    void everyNumberHasChineseDescription_data();
    void everyNumberHasChineseDescription();
    void permissionNamesWhatWasRefused_data();
    void permissionNamesWhatWasRefused();
};

void tst_Failures::engineFailuresMapToOneTable_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<Provoke>("provoke");
    QTest::addColumn<int>("number"); // 0: the statement goes through
    // Each row gives the expected number and whether it runs on SQLite and on PostgreSQL:
    // statement timeout and connection lost run only on PostgreSQL, and attaching a file only on
    // SQLite.
    const struct {
        const char *name;
        Provoke provoke;
        int number;
        bool sqlite;
        bool postgres;
    } cases[] = {
        {"not null", Provoke::NotNull, Err::Other, true, true},
        {"check", Provoke::Check, Err::Other, true, true},
        {"trigger abort", Provoke::TriggerAbort, Err::Other, true, true},
        {"unique", Provoke::Unique, Err::DuplicateKey, true, true},
        {"foreign key: related rows refuse delete", Provoke::ForeignKey, Err::RelatedRecords, true, true},
        {"foreign key: related rows refuse key change", Provoke::KeyChangeUnderRelated, Err::RelatedRecords, true, true},
        {"foreign key: unreferenced parent deletes", Provoke::UnreferencedDelete, 0, true, true},
        {"row held by another connection", Provoke::HeldByOther, Err::Locked, true, true},
        {"statement timeout", Provoke::StatementTimeout, Err::Locked, false, true},
        {"write to a read-only database", Provoke::ReadOnlyDatabase, Err::ReadOnly, true, true},
        {"cannot open an attached file", Provoke::CannotOpen, Err::ConnectionLost, true, false},
        {"connection lost", Provoke::ConnectionLost, Err::ConnectionLost, false, true},
        {"missing table", Provoke::MissingTable, Err::NotFound, true, true},
        {"syntax", Provoke::Syntax, Err::Other, true, true},
    };
    // Rows are named case/engine, and an engine gets a row only where its flag is set.
    vcat::test::ForEachEngine([&](Engine e, const QByteArray &engineName) {
        for (const auto &c : cases) {
            if (e == Engine::Sqlite ? c.sqlite : c.postgres)
                QTest::addRow("%s/%s", c.name, engineName.constData()) << e << c.provoke << c.number;
        }
    });
}

void tst_Failures::engineFailuresMapToOneTable()
{
    QFETCH(Engine, engine);
    QFETCH(Provoke, provoke);
    QFETCH(int, number);
    VCAT_REQUIRE_ENGINE(engine);
    CategoryTables t(vcat::test::NewTestDatabase(engine));
    AddRules(t);
    // P has a child row, Q has none.
    t.db->Execute(QStringLiteral("insert into parent (code) values (?)"), {QStringLiteral("P")});
    t.db->Execute(QStringLiteral("insert into parent (code) values (?)"), {QStringLiteral("Q")});
    t.db->Execute(QStringLiteral("insert into child (code) values (?)"), {QStringLiteral("P")});
    // The dsign row added here is the one whose i_id both connections update in the HeldByOther
    // case.
    const qlonglong category = t.Add(QStringLiteral("记"), 1, QStringLiteral("记账凭证"));
    const QString setText = QStringLiteral("update dsign set ctext=? where i_id=?");
    const bool lite = engine == Engine::Sqlite;
    // other and dir are declared outside the switch because op captures them by reference and runs
    // only after the switch ends.
    std::shared_ptr<SqlDatabase> other;
    QTemporaryDir dir;

    std::function<void()> op;
    switch (provoke) {
    case Provoke::NotNull:
        // A null QVariant binds as SQL NULL against the NOT NULL amount column.
        op = [&] { t.db->Execute(QStringLiteral("insert into amounts (amount) values (?)"), {QVariant()}); };
        break;
    case Provoke::Check:
        // -1 breaks CHECK (amount >= 0); 13, in the next case, passes the CHECK and is refused by
        // the trigger alone.
        op = [&] { t.db->Execute(QStringLiteral("insert into amounts (amount) values (?)"), {-1}); };
        break;
    case Provoke::TriggerAbort:
        op = [&] { t.db->Execute(QStringLiteral("insert into amounts (amount) values (?)"), {13}); };
        break;
    case Provoke::Unique:
        // P was inserted above, so this second P is expected to be refused as DuplicateKey.
        op = [&] { t.db->Execute(QStringLiteral("insert into parent (code) values (?)"), {QStringLiteral("P")}); };
        break;
    case Provoke::ForeignKey:
        // P still has its child row, so deleting P here, or changing its code in the next case,
        // must be refused as RelatedRecords.
        op = [&] { t.db->Execute(QStringLiteral("delete from parent where code=?"), {QStringLiteral("P")}); };
        break;
    case Provoke::KeyChangeUnderRelated:
        op = [&] { t.db->Execute(QStringLiteral("update parent set code='P2' where code=?"), {QStringLiteral("P")}); };
        break;
    case Provoke::UnreferencedDelete:
        // code<>P matches only Q, which no child refers to, so the delete goes through and the
        // expected number is 0.
        op = [&] { t.db->Execute(QStringLiteral("delete from parent where code<>?"), {QStringLiteral("P")}); };
        break;
    case Provoke::HeldByOther:
        // A second connection to the same database, found through t.db's DisplayUrl.
        other = SqlDatabase::Open(t.db->DisplayUrl());
        // Short waits so that the case does not sit out the normal timeouts.
        other->Execute(lite ? QStringLiteral("PRAGMA busy_timeout=50") : QStringLiteral("SET lock_timeout = '50ms'"));
        // t.db's open transaction keeps hold of the row it updated until CommitTrans further down,
        // so other's update of that row waits its 50 ms and fails as Locked.
        t.db->BeginTrans();
        t.db->Execute(setText, {QStringLiteral("mine"), category});
        op = [&] { other->Execute(setText, {QStringLiteral("theirs"), category}); };
        break;
    case Provoke::StatementTimeout:
        // A 20 ms limit against a 30 s sleep: the server cancels the statement, and the table maps
        // that to Locked, as it does a lock wait.
        t.db->Execute(QStringLiteral("SET statement_timeout = '20ms'"));
        op = [&] { t.db->QueryValue(QStringLiteral("select pg_sleep(?)"), {30}); };
        break;
    case Provoke::ReadOnlyDatabase:
        if (lite) {
            // Read-only at the engine: the same file opened through a read-only connection.
            t.db->Execute(QStringLiteral("PRAGMA query_only = 1"));
        } else {
            // Every later transaction of this session starts read-only, so the insert of R is
            // refused as ReadOnly.
            t.db->Execute(QStringLiteral("SET default_transaction_read_only = on"));
        }
        op = [&] { t.db->Execute(QStringLiteral("insert into parent (code) values (?)"), {QStringLiteral("R")}); };
        break;
    case Provoke::CannotOpen:
        // dir exists but no/such/dir inside it does not, so SQLite cannot create the file to
        // attach; the table maps that to ConnectionLost.
        op = [&] { t.db->Execute(QStringLiteral("ATTACH DATABASE ? AS gone"), {dir.filePath(QStringLiteral("no/such/dir/x.db"))}); };
        break;
    case Provoke::ConnectionLost: {
        // t.db's own backend pid is ended from a second connection, so the next statement on t.db
        // finds its session gone.
        const QVariant pid = t.db->QueryValue(QStringLiteral("select pg_backend_pid()"));
        other = SqlDatabase::Open(vcat::test::TestPostgresUrl());
        other->Execute(QStringLiteral("select pg_terminate_backend(?)"), {pid});
        op = [&] { t.db->Execute(QStringLiteral("select 1 where 1=?"), {1}); };
        break;
    }
    case Provoke::MissingTable:
        op = [&] { t.db->Execute(QStringLiteral("delete from nosuch where code=?"), {1}); };
        break;
    case Provoke::Syntax:
        op = [&] { t.db->Execute(QStringLiteral("delete frm parent where code=?"), {1}); };
        break;
    }
    // A zero number means op must go through. Otherwise the error must carry that number, the
    // shared Chinese text for it, and a non-empty engine text.
    if (number == 0) {
        QCOMPARE(ErrorOf(op), 0);
    } else {
        const DataError e = ErrorFrom(op);
        QCOMPARE(e.Number(), number);
        QCOMPARE(e.Description(), vcat::DataErrorText(number));
        QVERIFY2(!e.EngineText().isEmpty(), "the engine's own text is kept for the log");
    }
    switch (provoke) {
    case Provoke::Unique:
    case Provoke::ForeignKey:
    case Provoke::KeyChangeUnderRelated:
    case Provoke::UnreferencedDelete:
        // A refused statement changed nothing; the one that went through took Q alone.
        QCOMPARE(t.Count(QStringLiteral("parent")), number ? 2 : 1);
        QCOMPARE(t.db->QueryValue(QStringLiteral("select count(*) from parent where code=?"), {QStringLiteral("P")}).toInt(), 1);
        QCOMPARE(t.Count(QStringLiteral("child")), 1);
        break;
    case Provoke::HeldByOther:
        // Once the holder commits, the other connection's write goes through.
        t.db->CommitTrans();
        other->Execute(setText, {QStringLiteral("theirs"), category});
        QCOMPARE(t.db->QueryValue(QStringLiteral("select ctext from dsign where i_id=?"), {category}).toString(),
                 QStringLiteral("theirs"));
        break;
    default:
        break;
    }
    // Rolls back any transaction a case left open before t and other are destroyed.
    if (t.db->InTransaction())
        t.db->Rollback();
}

void tst_Failures::failedFetchIsFailure_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<Read>("read");
    vcat::test::ForEachEngine([](Engine e, const QByteArray &name) {
        QTest::addRow("recordset load/%s", name.constData()) << e << Read::OpenRecordset;
        QTest::addRow("query value/%s", name.constData()) << e << Read::QueryValue;
        QTest::addRow("find first/%s", name.constData()) << e << Read::FindFirst;
    });
}

void tst_Failures::failedFetchIsFailure()
{
    QFETCH(Engine, engine);
    QFETCH(Read, read);
    VCAT_REQUIRE_ENGINE(engine);
    CategoryTables t(vcat::test::NewTestDatabase(engine));
    FillCategories(t);
    // All kRows rows must be in place before reading past row kFailingRow means anything.
    QCOMPARE(t.Count(QStringLiteral("dsign")), kRows);
    // Built on isignseq, which FillCategories numbered 1 to kRows, so the failure falls on row
    // 4000.
    const QString failing = FailsAt(engine, QStringLiteral("isignseq"));

    std::unique_ptr<vcat::Recordset> rs;
    QVariant value;
    std::function<void()> op;
    switch (read) {
    case Read::OpenRecordset:
        op = [&] {
            // No order: rows stream as the table is read, the failing one well after the first.
            rs = t.db->OpenRecordset(QStringLiteral("select csign, %1 AS v from dsign").arg(failing), vcat::dbOpenSnapshot);
        };
        break;
    case Read::QueryValue:
        // The one row asked for is the failing one.
        op = [&] { value = t.db->QueryValue(QStringLiteral("select %1 from dsign where isignseq >= ?").arg(failing), {kFailingRow}); };
        break;
    case Read::FindFirst:
        // Opened before op so that, once FindFirst fails, the recordset's position can still be
        // checked.
        rs = t.db->OpenRecordset(QStringLiteral("select * from dsign order by isignseq"), vcat::dbOpenDynaset);
        // Every row matches: the matches stream until the failing one.
        op = [&] { rs->FindFirst(failing + QStringLiteral(" > ?"), {0}); };
        break;
    }
    const DataError e = ErrorFrom(op);
    // Each read fails as Other, because overflow and division by zero have no number of their own.
    QCOMPARE(e.Number(), Err::Other);
    // Stays null because QueryValue delivered no partial value before it threw.
    QVERIFY(value.isNull());
    if (read == Read::OpenRecordset)
        QVERIFY2(!rs, "no set of the rows read before the failure");
    if (read == Read::FindFirst)
        QCOMPARE(rs->Fields(QStringLiteral("isignseq")).Value.toInt(), 1); // nothing moved
}

void tst_Failures::backendEndedMidFetchIsConnectionLost()
{
    VCAT_REQUIRE_POSTGRES();
    CategoryTables t(vcat::test::NewTestDatabase(Engine::Postgres));
    // The backend ends itself, as an administrator would end it, while rows are on the way.
    const QString source = QStringLiteral(
        "select i, CASE WHEN i = %1 THEN pg_terminate_backend(pg_backend_pid()) END AS ended "
        "from generate_series(1, %2) AS g(i)").arg(kFailingRow * 10).arg(kRows * 10);
    std::unique_ptr<vcat::Recordset> rs;
    const DataError e = ErrorFrom([&] { rs = t.db->OpenRecordset(source, vcat::dbOpenSnapshot); });
    // The ended backend maps to ConnectionLost rather than Other, and no recordset of the rows
    // already read is kept.
    QCOMPARE(e.Number(), Err::ConnectionLost);
    QVERIFY(!rs);
}

void tst_Failures::damagedPageIsCorruptNotShort()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy.sqlite"));
    {
        CategoryTables t(SqlDatabase::OpenOrCreate(path));
        FillCategories(t);
    }
    // A page in the middle of the table, damaged as a bad copy would leave it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The SQLite file header stores the page size as a big-endian 16-bit value starting at byte
    // 16.
    const int pageSize = qFromBigEndian<quint16>(bytes.constData() + 16);
    const qsizetype pages = bytes.size() / pageSize;
    QVERIFY(pages > 10);
    // For example, 12 pages of 4096 bytes give middle = 6 × 4096 = 24576. With more than ten pages
    // this is never page one with its 100-byte file header, so byte middle is the page's type
    // byte.
    const qsizetype middle = (pages / 2) * pageSize;
    QCOMPARE(quint8(bytes.at(middle)), quint8(0x0d)); // a leaf page of the table
    // 64 bytes of 0xff overwrite the page header and the start of its cell pointers, while the
    // file keeps its length.
    bytes.replace(middle, 64, QByteArray(64, '\xff'));
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    auto db = SqlDatabase::Open(path);
    std::unique_ptr<vcat::Recordset> rs;
    const DataError e = ErrorFrom([&] { rs = db->OpenRecordset(QStringLiteral("select * from dsign order by i_id"), vcat::dbOpenSnapshot); });
    QCOMPARE(e.Number(), Err::Corrupt);
    QCOMPARE(e.Description(), QStringLiteral("数据库文件已损坏"));
    QVERIFY(!rs);
    // A count that must read the damaged page also fails as Corrupt rather than returning a
    // smaller count.
    QCOMPARE(ErrorOf([&] { db->QueryValue(QStringLiteral("select count(ctext) from dsign")); }), Err::Corrupt);
}

void tst_Failures::failureCarriesOperationStatementAndChineseText_data()
{
    QTest::addColumn<Engine>("engine");
    vcat::test::ForEachEngine([](Engine e, const QByteArray &name) {
        QTest::addRow("duplicate key in a transaction/%s", name.constData()) << e;
    });
}

void tst_Failures::failureCarriesOperationStatementAndChineseText()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    CategoryTables t(vcat::test::NewTestDatabase(engine));
    const QString secret = QStringLiteral("VALUE-1234");
    const QString insert = QStringLiteral("insert into parent (code) values (?)");
    t.db->Execute(insert, {secret});
    t.db->BeginTrans();
    // The same value inserted a second time, now inside a transaction.
    const DataError e = ErrorFrom([&] { t.db->Execute(insert, {secret}); });
    QCOMPARE(e.Number(), Err::DuplicateKey);
    QCOMPARE(e.Description(), QStringLiteral("记录重复"));
    QCOMPARE(e.Operation(), QStringLiteral("Execute"));
    QCOMPARE(e.Statement(), insert);
    QVERIFY(!e.EngineText().isEmpty());
    // The detail is expected to hold the number with its text, the operation, the statement and
    // the engine text, all on one line.
    const QString detail = vcat::DataErrorDetail(e);
    for (const QString &part : {QStringLiteral("3022 记录重复"), QStringLiteral("Execute"), insert, e.EngineText()})
        QVERIFY2(detail.contains(part), qPrintable(detail));
    QVERIFY(!detail.contains(QLatin1Char('\n')));

    // The refused commit says what failed, in Chinese, and names itself.
    const DataError commit = ErrorFrom([&] { t.db->CommitTrans(); });
    // The commit reports the earlier statement's failure again, under its own operation name.
    QCOMPARE(commit.Number(), Err::DuplicateKey);
    QCOMPARE(commit.Description(), QStringLiteral("记录重复"));
    QCOMPARE(commit.Operation(), QStringLiteral("CommitTrans"));
    t.db->Rollback();
    QVERIFY(!t.db->InTransaction());
    // Without a transaction the commit is refused in Chinese too.
    const DataError none = ErrorFrom([&] { t.db->CommitTrans(); });
    QVERIFY(none.Description().contains(QStringLiteral("事务")));
}

void tst_Failures::everyNumberHasChineseDescription_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("3000 other") << Err::Other << QStringLiteral("数据库操作失败");
    QTest::newRow("3020 update without edit") << Err::UpdateWithoutEdit << QString();
    QTest::newRow("3021 no current record") << Err::NoCurrentRecord << QStringLiteral("没有当前记录");
    QTest::newRow("3022 duplicate") << Err::DuplicateKey << QStringLiteral("记录重复");
    QTest::newRow("3027 read only") << Err::ReadOnly << QString();
    QTest::newRow("3033 no permission") << Err::NoPermission << QStringLiteral("没有权限");
    QTest::newRow("3049 corrupt") << Err::Corrupt << QStringLiteral("数据库文件已损坏");
    QTest::newRow("3078 not found") << Err::NotFound << QString();
    QTest::newRow("3146 connection lost") << Err::ConnectionLost << QStringLiteral("数据库连接已断开");
    QTest::newRow("3200 related records") << Err::RelatedRecords << QStringLiteral("存在关联记录，不能删除");
    QTest::newRow("3260 locked") << Err::Locked << QStringLiteral("数据被其他用户锁定");
}

void tst_Failures::everyNumberHasChineseDescription()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    const QString description = vcat::DataErrorText(number);
    if (!text.isEmpty())
        QCOMPARE(description, text);
    // Static so the pattern is compiled once for all rows.
    static const QRegularExpression han(QStringLiteral("^[\\p{Han}，、：（）0-9A-Za-z ]+$"));
    QVERIFY2(han.match(description).hasMatch(), qPrintable(description));
    QVERIFY(!description.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))));
    // Where the expected text is empty, only its form is checked: Han characters, the listed
    // punctuation, digits and letters, with no run of three Latin letters, and never the generic
    // Other text.
    if (number != Err::Other)
        QVERIFY(description != vcat::DataErrorText(Err::Other));
}

void tst_Failures::permissionNamesWhatWasRefused_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("text");
    // As the rows show, the verb follows the statement (select reads, FOR SHARE locks, INSERT
    // writes, delete deletes) and the name follows the server's text: gl_accvouch in lower case,
    // though the statement spells it GL_accvouch. With no plain name, the general refusal is given
    // instead.
    QTest::newRow("read")
        << "ERROR:  permission denied for table sys_operator\n(42501) QPSQL: Unable to create query"
        << "select coperator from sys_operator where coperator=?" << "没有权限：不能读取数据表 sys_operator";
    QTest::newRow("row lock needs more than reading")
        << "ERROR:  permission denied for table dsign" << "SELECT csign FROM dsign WHERE csign=? FOR SHARE"
        << "没有权限：不能锁定数据表 dsign";
    QTest::newRow("write") << "ERROR:  permission denied for table gl_accvouch"
                           << "INSERT INTO GL_accvouch (iperiod) VALUES (?)" << "没有权限：不能写入数据表 gl_accvouch";
    QTest::newRow("schema, no verb") << "ERROR:  permission denied for schema vcat_history" << "LOCK TABLE x"
                                     << "没有权限：模式 vcat_history";
    QTest::newRow("server speaking Chinese") << "错误:  对表 dsigns 权限不够" << "delete from dsigns where csign=?"
                                             << "没有权限：不能删除数据表 dsigns";
    QTest::newRow("a check's own refusal names nothing")
        << "ERROR:  变更记录只能添加，不能修改、删除或清空" << "update dsign_history set ctime=?"
        << "没有权限：服务器拒绝了这项操作";
    QTest::newRow("a name that is no plain identifier is not repeated")
        << "ERROR:  permission denied for table a\u202eb" << "select 1" << "没有权限：服务器拒绝了这项操作";
}

// The user is told what was refused as far as the server says it, in Chinese.
void tst_Failures::permissionNamesWhatWasRefused()
{
    QFETCH(QString, server);
    QFETCH(QString, statement);
    QFETCH(QString, text);
    QCOMPARE(vcat::data::PermissionText(server, statement), text);
}

QTEST_GUILESS_MAIN(tst_Failures)
#include "tst_failures.moc"
