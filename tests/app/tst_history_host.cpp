/*
 * Runs the vcatset host as a separate process through HostRun against freshly made demo ledgers.
 * It checks what `import` and `history` print, which exit code they return, and what they leave in
 * dsign, dsigns and dsign_history. Each test makes its ledgers with Ledger or Ledgers under the
 * one temporary directory m_dir, numbered by m_ledgers, and writes source rows straight through
 * SqlDatabase with kCategory and kCode. It then runs the command with Run or HostRun::Start and
 * reads the target back with Categories, HistoryActions and Column. In these expectations the
 * import exits 0 when every line is a plain import with no remark, 4 when any category gets a
 * remark or stays out, and 3 when the run is refused outright.
 */
#include "HostRun.h"
#include "LedgerSession.h"
#include "SqlDatabase.h"
#include "TestDatabases.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using vcat::test::HostRun;

// `vcatset import` and `vcatset history` against real ledgers, as a user runs them, on both
// engines and across them.
class HistoryHostTest : public QObject {
    Q_OBJECT
private slots:
    // Every ledger, CSV file and host environment lives under m_dir, so nothing else can run
    // without it.
    void initTestCase();
    void import_data();
    void import();
    void importRefused_data();
    void importRefused();
    void importKeepsTheEditorsRules_data();
    void importKeepsTheEditorsRules();
    void importTakesWholeNumberTypesOnly_data();
    void importTakesWholeNumberTypesOnly();
    void importLeavesOutTextItCannotRead_data();
    void importLeavesOutTextItCannotRead();
    void editorAfterImport_data();
    void editorAfterImport();
    void history_data();
    void history();
    void verify_data();
    void verify();

private:
    // Makes one new ledger for the given engine name and returns its path, which is empty when
    // creation failed.
    QString Ledger(const QString &engine);
    // A source filled by FillSource and a target by FillTarget (unless bare), each new.
    struct Pair {
        QString source;
        QString target;
    };
    // Returns an all-empty Pair when either ledger could not be made, so callers need only check
    // source. With bareTarget the target keeps no categories, and every source category comes in
    // as new.
    Pair Ledgers(const QString &sourceEngine, const QString &targetEngine, bool bareTarget = false);
    // Runs the host once with args and returns its stdout lines; a wrong exit code is recorded as
    // a failure, but the output is still returned.
    QStringList Run(const QStringList &args, int expectedExit);

    // Shared by every row of every test; the ledgers stay apart only by the counter below.
    QTemporaryDir m_dir;
    // Bumped by each Ledger call, giving names hist1, hist2 and so on; history() reuses its value
    // afterwards to name its CSV file uniquely per row.
    int m_ledgers = 0;
};

namespace {

// Binds sign, position, name and restriction type, in that order.
const QString kCategory = QStringLiteral("INSERT INTO dsign (csign, isignseq, ctext, itype) VALUES (?, ?, ?, ?)");
// One restriction account per row; a sign may have several rows.
const QString kCode = QStringLiteral("INSERT INTO dsigns (csign, ccode) VALUES (?, ?)");

bool HasServer() { return !qEnvironmentVariableIsEmpty("VCAT_TEST_PG_URL"); }

// Under CI a missing server fails the row rather than skipping it, so a misconfigured pipeline
// cannot pass silently. QSKIP and QFAIL return from the calling test function, and the do/while
// makes the macro a single statement.
#define REQUIRE_SERVER_FOR(engines)                                                              \
    do {                                                                                         \
        if ((engines).contains(QLatin1String("postgresql")) && !HasServer()) {                   \
            if (qEnvironmentVariableIsSet("CI"))                                                 \
                QFAIL("VCAT_TEST_PG_URL is not set");                                            \
            QSKIP("VCAT_TEST_PG_URL is not set");                                                \
        }                                                                                        \
    } while (false)

// A source with a category of every kind the import tells apart; 9999 and 8888 are in no chart.
void FillSource(vcat::data::SqlDatabase &db)
{
    // Types 0, 1, 2 and 4 and a Null type; no category here uses type 3.
    db.Execute(kCategory, {"记", 1, "记账凭证", 0});
    db.Execute(kCategory, {"收", 2, "收款凭证", 1});
    db.Execute(kCategory, {"付", 3, "付款凭证", 2});
    db.Execute(kCategory, {"转", 4, "转账凭证", 4});
    db.Execute(kCategory, {"现", 5, "现金凭证", QVariant()});
    // The literals are UTF-8 bytes, hence fromUtf8. 收 has an account both charts know, 付 mixes a
    // known account with 9999, and 转 has only 8888.
    for (const auto &[sign, code] : {std::pair{"收", "1001"}, {"收", "1002"}, {"付", "1001"}, {"付", "9999"}, {"转", "8888"}})
        db.Execute(kCode, {QString::fromUtf8(sign), QString::fromUtf8(code)});
}

// The target holds 记 as the source has it and 收 otherwise.
void FillTarget(vcat::data::SqlDatabase &db)
{
    // Identical to the source's 记, so the import reports nothing for it.
    db.Execute(kCategory, {"记", 1, "记账凭证", 0});
    // Same sign and type as the source's 收, but a different name and only one of its two accounts.
    db.Execute(kCategory, {"收", 2, "收款", 1});
    db.Execute(kCode, {"收", "1002"});
}

// Returns the first column of every row as text. A bad statement aborts the whole test binary with
// qFatal instead of failing one check.
QStringList Column(vcat::data::SqlDatabase &db, const QString &select)
{
    QStringList values;
    QSqlQuery q(db.Connection());
    if (!q.exec(select))
        qFatal("%s", qPrintable(select));
    while (q.next())
        values << q.value(0).toString();
    return values;
}

// Every category as "sign|position|name|type|codes", by position.
QStringList Categories(vcat::data::SqlDatabase &db)
{
    QStringList rows;
    for (const QString &sign : Column(db, QStringLiteral("select csign from dsign order by isignseq"))) {
        QSqlQuery q(db.Connection());
        q.prepare(QStringLiteral("select isignseq, ctext, itype from dsign where csign=?"));
        q.addBindValue(sign);
        q.exec();
        q.next();
        QStringList codes;
        QSqlQuery c(db.Connection());
        c.prepare(QStringLiteral("select ccode from dsigns where csign=? order by ccode"));
        c.addBindValue(sign);
        c.exec();
        while (c.next())
            codes << c.value(0).toString();
        rows << QStringList{sign, q.value(0).toString(), q.value(1).toString(),
                            q.value(2).isNull() ? QStringLiteral("null") : q.value(2).toString(), codes.join(',')}
                    .join('|');
    }
    return rows;
}

QStringList HistoryActions(vcat::data::SqlDatabase &db)
{
    // Only entries with a positive i_seq count, in i_seq order, each rendered as "action|sign".
    return Column(db, QStringLiteral("select caction || '|' || csign from dsign_history where i_seq > 0 order by i_seq"));
}

// FillTarget's two categories, then stored (empty: nothing came in), and one history entry for
// what came in.
void CompareAfterImport(vcat::data::SqlDatabase &db, const QString &stored)
{
    // The target's two categories keep positions 1 and 2, so a category that comes in lands at 3.
    // For example, stored "A|3|甲凭证|0|" expects three rows and one history entry.
    const QStringList expected = QStringList{"记|1|记账凭证|0|", "收|2|收款|1|1002"}
                                 + (stored.isEmpty() ? QStringList{} : QStringList{stored});
    QCOMPARE(Categories(db), expected);
    QCOMPARE(HistoryActions(db).size(), stored.isEmpty() ? 0 : 1);
}

} // namespace

void HistoryHostTest::initTestCase() { QVERIFY(m_dir.isValid()); }

// An empty demo ledger of its own (chart, operators demo and guest, no categories).
QString HistoryHostTest::Ledger(const QString &engine)
{
    // "empty" picks the ledger template, and the same environment is passed as for every later
    // host run.
    return HostRun::InitLedger(engine, QStringLiteral("hist%1").arg(++m_ledgers), QStringLiteral("empty"), m_dir.path(),
                               HostRun::Environment(m_dir.path()));
}

HistoryHostTest::Pair HistoryHostTest::Ledgers(const QString &sourceEngine, const QString &targetEngine,
                                              bool bareTarget)
{
    // Both ledgers are made before either is filled.
    Pair pair{Ledger(sourceEngine), Ledger(targetEngine)};
    if (pair.source.isEmpty() || pair.target.isEmpty())
        return {};
    // The database is opened only for this fill; the test reopens the target itself when it needs
    // to read it.
    FillSource(*vcat::data::SqlDatabase::Open(pair.source));
    if (!bareTarget)
        FillTarget(*vcat::data::SqlDatabase::Open(pair.target));
    return pair;
}

QStringList HistoryHostTest::Run(const QStringList &args, int expectedExit)
{
    const HostRun run = HostRun::Start(args, HostRun::Environment(m_dir.path()));
    // The host's stderr is shown only when the exit code is wrong, to explain the failure.
    if (run.exitCode != expectedExit)
        qWarning() << args << run.err;
    // QCOMPARE returns from its enclosing function on failure, which cannot compile in a function
    // returning QStringList. Inside the lambda it only leaves the lambda, so the failure is
    // recorded and out is still returned.
    [&] { QCOMPARE(run.exitCode, expectedExit); }();
    return run.out;
}

void HistoryHostTest::import_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Four rows: each engine to itself and to the other.
    for (const char *from : {"sqlite", "postgresql"}) {
        for (const char *to : {"sqlite", "postgresql"})
            QTest::addRow("%s to %s", from, to) << QString::fromLatin1(from) << QString::fromLatin1(to);
    }
}

// New signs come in after the target's own; a missing account is dropped while the type
// stays valid, else the category stays out; a sign in both stays as the target has it.
void HistoryHostTest::import()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    // Both engines are named, so a mixed pair needs the server as much as a PostgreSQL-only row
    // does.
    REQUIRE_SERVER_FOR(QStringList({from, to}));
    const auto [source, target] = Ledgers(from, to);
    QVERIFY(!source.isEmpty());
    // Opened before the run and read after it, so the checks see what the host process committed.
    auto db = vcat::data::SqlDatabase::Open(target);

    const QStringList out = Run({"import", "--from", source, "--ledger", target}, 4);

    // One tab-separated line per source category that differs from the target (status, sign, name,
    // remark), in source position order. 记 matches the target exactly, so it gets no line. 付 keeps
    // 1001, so type 2 stays valid; 转 would keep no account under type 4, so it stays out.
    QCOMPARE(out, (QStringList{"已有，与来源不同\t收\t收款\t名称：本账套“收款”，来源“收款凭证”；限制科目：本账套“1002”，来源“1001,1002”",
                               "已引入，少了科目\t付\t付款凭证\t本账套科目表中没有 9999，未带入",
                               "未引入\t转\t转账凭证\t限制科目 8888 本账套科目表中没有，“凭证必有”不能没有限制科目",
                               "已引入\t现\t现金凭证\t"}));
    // New categories are numbered after the target's own rather than keeping the source's
    // positions: 付 goes from 3 to 3 and 现 from 5 to 4.
    QCOMPARE(Categories(*db), (QStringList{"记|1|记账凭证|0|", "收|2|收款|1|1002", "付|3|付款凭证|2|1001",
                                           "现|4|现金凭证|null|"}));
    // Only categories that actually came in leave an entry.
    QCOMPARE(HistoryActions(*db), (QStringList{"引入|付", "引入|现"}));

    // Again: 付 is there now, without the account the chart lacks; nothing comes in twice.
    const QStringList again = Run({"import", "--from", source, "--ledger", target}, 4);
    // On the second run 收 and 转 print the same lines as before. 付 now exists and differs only by
    // the dropped 9999, and 现 matches exactly, so it prints nothing.
    QCOMPARE(again, (QStringList{out.at(0),
                                 "已有，与来源不同\t付\t付款凭证\t限制科目：本账套“1001”，来源“1001,9999”", out.at(2)}));
    // Still the two entries from the first run.
    QCOMPARE(HistoryActions(*db).size(), 2);
}

void HistoryHostTest::importRefused_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("lockHeld");
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<QString>("err");
    for (const char *engine : {"sqlite", "postgresql"}) {
        // The host runs as demo while a session opened by the test already holds the task.
        QTest::addRow("%s: the lock held by another operator", engine)
            << QString::fromLatin1(engine) << true << "demo" << "正在使用[凭证类别]功能";
        // guest is refused on rights alone; no lock is taken for this row.
        QTest::addRow("%s: an operator without the right", engine)
            << QString::fromLatin1(engine) << false << "guest" << "您没有执行[凭证类别]功能的权限！";
    }
}

void HistoryHostTest::importRefused()
{
    QFETCH(QString, engine);
    QFETCH(bool, lockHeld);
    QFETCH(QString, operatorName);
    QFETCH(QString, err);
    REQUIRE_SERVER_FOR(QStringList{engine});
    const auto [source, target] = Ledgers(engine, engine);
    QVERIFY(!source.isEmpty());
    auto db = vcat::data::SqlDatabase::Open(target);
    // Snapshot taken before the refused run so the target can be shown unchanged afterwards.
    const QStringList before = Categories(*db);
    auto other = vcat::ledger::OpenSession(target, QStringLiteral("demo"));
    QString code = QStringLiteral("AS026");
    // Takes the task for the test's own demo session, so the host finds it in use; the call with 0
    // at the end hands it back.
    if (lockHeld)
        QCOMPARE(other.login->TaskAccess(code, -1, 0), vcat::HostTrue);

    const HostRun run = HostRun::Start({"import", "--from", source, "--ledger", target, "--operator", operatorName},
                                       HostRun::Environment(m_dir.path()));

    // A refusal prints nothing on stdout, one line on stderr, and touches neither the categories
    // nor the history.
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.out, QStringList{});
    QCOMPARE(run.err.size(), 1);
    QVERIFY2(run.err.first().contains(err), qPrintable(run.err.first()));
    QCOMPARE(Categories(*db), before);
    QCOMPARE(HistoryActions(*db), QStringList{});
    if (lockHeld)
        other.login->TaskAccess(code, 0, 0);
}

void HistoryHostTest::importKeepsTheEditorsRules_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("out");
    // Each row has one source category at position 1; the target gets FillTarget's two, so a
    // category that comes in lands at 3.
    QTest::addColumn<QString>("stored"); // the category at position 3 afterwards; empty: none
    const QString hint = QStringLiteral("不能输入#或\"！");
    const QString types = QStringLiteral("限制类型只能是无限制、借方必有、贷方必有、凭证必无、凭证必有之一！");
    // Five million characters; it runs only from a SQLite source and checks that the printed name
    // is cut to 30 characters plus an ellipsis.
    const QString longName = QString(5000000, QLatin1Char('x'));
    for (const char *engine : {"sqlite", "postgresql"}) {
        const QString e = QString::fromLatin1(engine);
        // The widest texts and numbers only a SQLite source can hold; PostgreSQL's columns refuse them.
        const QString wide = QStringLiteral("sqlite");
        // Without from, the source uses the same engine as the target.
        auto row = [&](const char *name, const QString &from = {}) -> QTestData & {
            return QTest::addRow("%s: %s", engine, name) << (from.isEmpty() ? e : from) << e;
        };
        // As the editor stores a typed entry: trimmed and upper-cased, said on the line.
        row("lower-case sign stored upper-cased")
            << "a" << "甲凭证" << QVariant(0) << QStringList{} << 4
            << QStringList{"已引入\tA\t甲凭证\t类别字“a”存为“A”"} << "A|3|甲凭证|0|";
        // Exit 0, because the line carries no remark; the lower-case row exits 4 because its line
        // says how the sign was changed.
        row("full-width sign kept, as the editor keeps it")
            << "Ａ" << "全角" << QVariant(0) << QStringList{} << 0 << QStringList{"已引入\tＡ\t全角\t"}
            << "Ａ|3|全角|0|";
        row("blanks around sign and name trimmed")
            << " 现" << "现金凭证\u3000" << QVariant() << QStringList{} << 4
            << QStringList{"已引入\t现\t现金凭证\t类别字“ 现”存为“现”；名称“现金凭证\u3000”存为“现金凭证”"} << "现|3|现金凭证|null|";
        // Trimmed, " 收" becomes the target's 收. It is then compared like any existing sign, and
        // nothing new is stored.
        row("a blank before the target's sign: the target's category")
            << " 收" << "收款凭证" << QVariant(1) << QStringList{"1002"} << 4
            << QStringList{"已有，与来源不同\t收\t收款\t名称：本账套“收款”，来源“收款凭证”"} << "";
        row("right-to-left override in the sign kept, as the editor keeps it")
            << "\u202eB" << "乙凭证" << QVariant(0) << QStringList{} << 0 << QStringList{"已引入\t\\u202eB\t乙凭证\t"}
            << "\u202eB|3|乙凭证|0|";
        row("right-to-left override in the name kept")
            << "乙" << "\u202e乙凭证" << QVariant(0) << QStringList{} << 0 << QStringList{"已引入\t乙\t\\u202e乙凭证\t"}
            << "乙|3|\u202e乙凭证|0|";
        // What the editor refuses, or never takes into a cell, stays out with the reason.
        row("sign longer than the cell")
            << "LONGSIGN12" << "长类别字" << QVariant(0) << QStringList{} << 4
            << QStringList{"未引入\tLONGSIGN12\t长类别字\t凭证类别字最多2个字符！"} << "";
        row("escape in the sign")
            << "\x1b" "B" << "乙凭证" << QVariant(0) << QStringList{} << 4
            << QStringList{"未引入\t\\x1bB\t乙凭证\t凭证类别字不能含控制字符或残缺的字符！"} << "";
        row("escape in the name")
            << "乙" << "乙\x1b凭证" << QVariant(0) << QStringList{} << 4
            << QStringList{"未引入\t乙\t乙\\x1b凭证\t凭证类别名称不能含控制字符或残缺的字符！"} << "";
        row("# and \" in the sign")
            << "#\"" << "井号" << QVariant(0) << QStringList{} << 4 << QStringList{"未引入\t#\"\t井号\t" + hint} << "";
        row("# and \" in the name")
            << "乙" << "#\"" << QVariant(0) << QStringList{} << 4 << QStringList{"未引入\t乙\t#\"\t" + hint} << "";
        row("empty name")
            << "乙" << "" << QVariant(0) << QStringList{} << 4 << QStringList{"未引入\t乙\t\t凭证类别名称不能为空！"} << "";
        row("name longer than the cell")
            << "乙" << "一二三四五六七八九十甲乙丙丁戊" << QVariant(0) << QStringList{} << 4
            << QStringList{"未引入\t乙\t一二三四五六七八九十甲乙丙丁戊\t凭证类别名称最多14个字符！"} << "";
        row("five million characters of name", wide)
            << "乙" << longName << QVariant(0) << QStringList{} << 4
            << QStringList{"未引入\t乙\t" + longName.left(30) + "…\t凭证类别名称最多14个字符！"} << "";
        row("another category's name, in another case")
            << "乙" << "记账凭证" << QVariant(0) << QStringList{} << 4
            << QStringList{"未引入\t乙\t记账凭证\t凭证类别名称不能重复！"} << "";
        // Type 7 is past the five restriction kinds, and the remark names the source's value.
        row("type 7") << "乙" << "乙凭证" << QVariant(7) << QStringList{"1001"} << 4
                      << QStringList{"未引入\t乙\t乙凭证\t" + types + "（来源为 7）"} << "";
        row("type 70000", wide)
            << "乙" << "乙凭证" << QVariant(70000) << QStringList{"1001"} << 4
            << QStringList{"未引入\t乙\t乙凭证\t" + types + "（来源为 70000）"} << "";
        row("an account given twice")
            << "乙" << "乙凭证" << QVariant(1) << QStringList{"1001", "1001"} << 4
            << QStringList{"未引入\t乙\t乙凭证\t科目编码不能重复！"} << "";
    }
}

// Every category comes in as the editor would store it typed into its grid, or stays out with
// the editor's reason; nothing the editor refuses reaches the target.
void HistoryHostTest::importKeepsTheEditorsRules()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, sign);
    QFETCH(QString, name);
    QFETCH(QVariant, type);
    QFETCH(QStringList, codes);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    QFETCH(QString, stored);
    REQUIRE_SERVER_FOR(QStringList({from, to}));
    // Two separate new ledgers; the source gets only this row's category.
    const QString source = Ledger(from);
    const QString target = Ledger(to);
    QVERIFY(!source.isEmpty() && !target.isEmpty());
    {
        auto db = vcat::data::SqlDatabase::Open(source);
        db->Execute(kCategory, {sign, 1, name, type});
        for (const QString &code : codes)
            db->Execute(kCode, {sign, code});
    }
    auto db = vcat::data::SqlDatabase::Open(target);
    FillTarget(*db);

    QCOMPARE(Run({"import", "--from", source, "--ledger", target}, exitCode), out);

    CompareAfterImport(*db, stored);
}

void HistoryHostTest::importTakesWholeNumberTypesOnly_data()
{
    // Adds the engine column read by QFETCH below.
    vcat::test::AddEngineColumn(); // the target's
    QTest::addColumn<QVariant>("type"); // bound as it is, so SQLite keeps its storage class
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stored"); // the category at position 3 afterwards; empty: none
    const QString types = QStringLiteral("未引入\t乙\t乙凭证\t限制类型只能是无限制、借方必有、贷方必有、凭证必无、凭证必有之一！");
    // One set of rows per engine that vcat::test knows.
    vcat::test::ForEachEngine([&](vcat::data::Engine e, const QByteArray &engine) {
        auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", engine.constData(), name) << e; };
        // Numbers that would round to a type, or off the end of the list.
        row("real 3.5") << QVariant(3.5) << 4 << types + "（来源为实数 3.5）" << "";
        row("real 0.4") << QVariant(0.4) << 4 << types + "（来源为实数 0.4）" << "";
        row("real 1.5") << QVariant(1.5) << 4 << types + "（来源为实数 1.5）" << "";
        row("real 4.6") << QVariant(4.6) << 4 << types + "（来源为实数 4.6）" << "";
        row("text") << QVariant(QStringLiteral("abc")) << 4 << types + "（来源为文本“abc”）" << "";
        row("empty text") << QVariant(QStringLiteral("")) << 4 << types + "（来源为文本“”）" << "";
        row("hexadecimal text") << QVariant(QStringLiteral("0x1")) << 4 << types + "（来源为文本“0x1”）" << "";
        // The remark shows a blob in SQL literal form, X'..'.
        row("blob") << QVariant(QByteArray("\x01", 1)) << 4 << types + "（来源为二进制数据 X'01'）" << "";
        // What SQLite stores as a whole number is one, however it was written.
        row("integer") << QVariant(4) << 0 << "已引入\t乙\t乙凭证\t" << "乙|3|乙凭证|4|1001";
        // SQLite's integer affinity stores 3.0 and the text "2" as integers, so they read back as
        // whole numbers and come in.
        row("real 3.0, stored as integer") << QVariant(3.0) << 0 << "已引入\t乙\t乙凭证\t" << "乙|3|乙凭证|3|1001";
        row("text 2, stored as integer") << QVariant(QStringLiteral("2")) << 0 << "已引入\t乙\t乙凭证\t"
                                         << "乙|3|乙凭证|2|1001";
        // A Null type comes in with no restriction and, as the expected row shows, without the
        // source's 1001.
        row("null, an untyped preset category") << QVariant() << 0 << "已引入\t乙\t乙凭证\t" << "乙|3|乙凭证|null|";
    });
}

// A SQLite source's type column takes any value. Only a whole number (or Null) is a type; any
// other value stays out named as stored, never rounded or read as 0 into another restriction.
void HistoryHostTest::importTakesWholeNumberTypesOnly()
{
    QFETCH(vcat::data::Engine, engine);
    QFETCH(QVariant, type);
    QFETCH(int, exitCode);
    QFETCH(QString, line);
    QFETCH(QString, stored);
    // Returns false when the row's engine is unavailable, and the row ends without checks.
    if (!vcat::test::RequireEngine(engine))
        return;
    // The source is always SQLite, because only its loosely typed column can hold these values;
    // the engine column picks only the target.
    const QString source = Ledger(QStringLiteral("sqlite"));
    const QString target = Ledger(engine == vcat::data::Engine::Postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite"));
    QVERIFY(!source.isEmpty() && !target.isEmpty());
    {
        auto db = vcat::data::SqlDatabase::Open(source);
        QSqlQuery q(db->Connection());
        QVERIFY(q.prepare(kCategory));
        // Each value is bound with its own QVariant type, and the driver's error is shown if the
        // insert fails.
        for (const QVariant &v : QVariantList{QStringLiteral("乙"), 1, QStringLiteral("乙凭证"), type})
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        db->Execute(kCode, {QStringLiteral("乙"), QStringLiteral("1001")});
    }
    auto db = vcat::data::SqlDatabase::Open(target);
    FillTarget(*db);

    QCOMPARE(Run({"import", "--from", source, "--ledger", target}, exitCode), QStringList{line});

    CompareAfterImport(*db, stored);
}

void HistoryHostTest::importLeavesOutTextItCannotRead_data()
{
    // One row per target engine.
    vcat::test::EngineRows(); // the target's
}

// A SQLite source may hold bytes that are no UTF-8; read, they come out as U+FFFD, and two such
// signs as the same one. Each such category stays out on a line of its own; a U+FFFD the
// source really holds is text like any other.
void HistoryHostTest::importLeavesOutTextItCannotRead()
{
    QFETCH(vcat::data::Engine, engine);
    if (!vcat::test::RequireEngine(engine))
        return;
    // Only a SQLite source can hold such bytes, so the source is SQLite whatever the target.
    const QString source = Ledger(QStringLiteral("sqlite"));
    const QString target = Ledger(engine == vcat::data::Engine::Postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite"));
    QVERIFY(!source.isEmpty() && !target.isEmpty());
    {
        auto db = vcat::data::SqlDatabase::Open(source);
        QSqlQuery q(db->Connection());
        // The bytes as they stand, past the driver's text encoding.
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO dsign (csign, isignseq, ctext, itype) "
                                         "VALUES (CAST(? AS TEXT), ?, CAST(? AS TEXT), 0)")));
        const QList<std::tuple<QByteArray, int, QByteArray>> rows{
            {"\xed\xa0\x80", 1, "甲凭证"},         // a lone surrogate as a sign
            {"\xed\xb0\x80", 2, "乙凭证"},         // another, read as the same sign
            {"C", 3, "丙\xff凭证"},                 // a byte no UTF-8 has, in the name
            {"D", 4, "丁凭证"},
            {"E", 5, "戊\xef\xbf\xbd凭证"}};       // U+FFFD itself, as UTF-8
        for (const auto &[sign, position, name] : rows) {
            // The byte arrays are bound as blobs and cast to TEXT in SQL, which stores the raw
            // bytes as text without checking them.
            q.addBindValue(sign);
            q.addBindValue(position);
            q.addBindValue(name);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }
    // Not filled, so categories that come in take positions 1 and 2.
    auto db = vcat::data::SqlDatabase::Open(target);

    const QString badSign = QStringLiteral("来源中的类别字含无效的 UTF-8 字节，读出的“\uFFFD”不是它");
    // Both surrogate signs read as U+FFFD and would collide, so each stays out on its own line
    // instead of one replacing the other. C stays out for its name. D and the real U+FFFD in E
    // come in.
    QCOMPARE(Run({"import", "--from", source, "--ledger", target}, 4),
             (QStringList{"未引入\t\uFFFD\t甲凭证\t" + badSign, "未引入\t\uFFFD\t乙凭证\t" + badSign,
                          QStringLiteral("未引入\tC\t丙\uFFFD凭证\t来源中的名称含无效的 UTF-8 字节，读出的“丙\uFFFD凭证”不是它"),
                          "已引入\tD\t丁凭证\t", "已引入\tE\t戊\uFFFD凭证\t"}));
    QCOMPARE(Categories(*db), (QStringList{"D|1|丁凭证|0|", "E|2|戊\uFFFD凭证|0|"}));
    QCOMPARE(HistoryActions(*db), (QStringList{"引入|D", "引入|E"}));
}

void HistoryHostTest::editorAfterImport_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("box");     // a message the editor shows; empty: none
    QTest::addColumn<QString>("stored");  // the new category; empty: none
    for (const char *engine : {"sqlite", "postgresql"}) {
        QTest::addRow("%s: the imported sign refuses the same sign typed", engine)
            << QString::fromLatin1(engine) << "Ctrl+I A Tab N Tab Up" << "凭证类别字不能重复！" << "";
        QTest::addRow("%s: another sign is taken as before", engine)
            << QString::fromLatin1(engine) << "Ctrl+I C Tab N Tab Up" << "" << "C|N";
    }
}

// After an import of signs and names the editor would have turned, it goes on accepting and
// refusing what it did: the imported sign stands as the editor would have stored it.
void HistoryHostTest::editorAfterImport()
{
    QFETCH(QString, engine);
    QFETCH(QString, keys);
    QFETCH(QString, box);
    QFETCH(QString, stored);
    REQUIRE_SERVER_FOR(QStringList{engine});
    const QString source = Ledger(engine);
    const QString target = Ledger(engine);
    QVERIFY(!source.isEmpty() && !target.isEmpty());
    auto from = vcat::data::SqlDatabase::Open(source);
    // Stored as typed, lower case, to be upper-cased by the import.
    from->Execute(kCategory, {"a", 1, "甲", 0});
    // The leading blank is trimmed, so it must come in as plain 乙.
    from->Execute(kCategory, {" 乙", 2, "乙", 0});
    // Exit 4 because both lines carry a remark about the change.
    Run({"import", "--from", source, "--ledger", target}, 4);
    auto db = vcat::data::SqlDatabase::Open(target);
    const QStringList imported{"A|1|甲|0|", "乙|2|乙|0|"};
    QCOMPARE(Categories(*db), imported);

    QProcessEnvironment env = HostRun::Environment(m_dir.path());
    env.insert(QStringLiteral("VCAT_AUTOKEYS"), keys);
    // Runs the GUI as demo on the target with the key sequence; it is expected to exit 0 by
    // itself.
    const HostRun run = HostRun::Start({"--ledger", target, "--operator", "demo"}, env);

    QCOMPARE(run.exitCode, 0);
    // Only message boxes matter; their presence or absence is matched against box.
    const QStringList boxes = run.Windows().filter(QStringLiteral("QMessageBox"));
    if (box.isEmpty())
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    else
        QVERIFY2(!boxes.filter(box).isEmpty(), qPrintable(run.out.join('\n')));
    // The editor must not have changed the two imported rows.
    QCOMPARE(Categories(*db).mid(0, 2), imported);
    // Whatever the key sequence added besides A and 乙, as "sign|name".
    QCOMPARE(Column(*db, QStringLiteral("select csign || '|' || ctext from dsign where csign not in ('A', '乙')")),
             stored.isEmpty() ? QStringList{} : QStringList{stored});
}

void HistoryHostTest::history_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("signs"); // the entries listed, by sign, in order
    // Computed at run time, so a --since of tomorrow always lists nothing.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    for (const char *engine : {"sqlite", "postgresql"}) {
        auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", engine, name) << QString::fromLatin1(engine);
        };
        // The import into FillTarget's target records only 付 and 现, so those are the only two
        // entries.
        row("every entry, oldest first") << QStringList{} << QStringList{"付", "现"};
        row("one sign") << QStringList{"--sign", "现"} << QStringList{"现"};
        // 记 exists in the target but was never imported, so it has no entries.
        row("a sign without entries") << QStringList{"--sign", "记"} << QStringList{};
        row("since a day long past") << QStringList{"--since", "2000-01-01"} << QStringList{"付", "现"};
        row("since tomorrow") << QStringList{"--since", tomorrow} << QStringList{};
    }
}

void HistoryHostTest::history()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, options);
    QFETCH(QStringList, signs);
    REQUIRE_SERVER_FOR(QStringList{engine});
    const auto [source, target] = Ledgers(engine, engine);
    QVERIFY(!source.isEmpty());
    Run({"import", "--from", source, "--ledger", target}, 4);
    // m_ledgers was bumped by Ledgers, so each row writes its own file.
    const QString csv = m_dir.filePath(QStringLiteral("history%1.csv").arg(m_ledgers));

    const QStringList out = Run(QStringList{"history", "--ledger", target, "--csv", csv} + options, 0);

    QCOMPARE(out.size(), signs.size());
    const QRegularExpression time(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QStringList fields = out.at(i).split('\t');
        // Fields: index, time, operator, action, sign, then five before-values and five
        // after-values.
        QCOMPARE(fields.size(), 15);
        QVERIFY2(time.match(fields.at(1)).hasMatch(), qPrintable(fields.at(1)));
        QCOMPARE(fields.mid(2, 3), (QStringList{"demo", "引入", signs.at(i)}));
        // Empty because each entry records a new category.
        QCOMPARE(fields.mid(5, 5), QStringList(5, QString())); // nothing before
    }
    if (signs == QStringList{"付", "现"}) {
        // After-values: sign, name, type shown by name rather than number, accounts and position.
        // 付's type 2 shows as a label and its position is 3.
        QCOMPARE(out.at(0).split('\t').mid(10), (QStringList{"付", "付款凭证", "贷方必有", "1001", "3"}));
        // 现's Null type and missing accounts both print as empty; its position is 4.
        QCOMPARE(out.at(1).split('\t').mid(10), (QStringList{"现", "现金凭证", "", "", "4"}));
    }
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The CSV starts with a UTF-8 byte order mark, its lines end in CRLF, and it has a header line
    // followed by one line per listed entry.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), signs.size() + 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("序号,时间,操作员,操作,类别字,")), qPrintable(lines.first()));
}

void HistoryHostTest::verify_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("tamper"); // statements run on the target's history
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    for (const char *engine : {"sqlite", "postgresql"}) {
        auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", engine, name) << QString::fromLatin1(engine);
        };
        // With a bare target all five source categories come in, giving five entries; the chain
        // head is shown as the last index and 64 hex digits.
        row("untouched: whole") << QStringList{} << 0 << "^变更记录完整，共 5 条，链头 5:[0-9a-f]{64}$";
        row("a name changed") << QStringList{"update dsign_history set ctextnew='收款' where i_seq=2"} << 4
                              << "^第 2 条（.* 引入 收）被改动过$";
        row("an operator changed") << QStringList{"update dsign_history set coperator='guest' where i_seq=1"} << 4
                                   << "^第 1 条（.* 引入 记）被改动过$";
        row("an entry deleted") << QStringList{"delete from dsign_history where i_seq=2"} << 4
                                << "^第 2 条被删除（在第 3 条之前）$";
        row("an entry inserted")
            << QStringList{"update dsign_history set i_seq=i_seq+10 where i_seq>=2",
                           "insert into dsign_history (i_seq, ctime, coperator, caction, csign, csignnew, ctextnew, "
                           "ccodesnew, iseqnew, cprevhash, chash) select 2, ctime, coperator, caction, '银', '银', '银行凭证', "
                           "'', 9, chash, '0' from dsign_history where i_seq=1",
                           "update dsign_history set i_seq=i_seq-9 where i_seq>=12"}
            << 4 << "^第 2 条（.* 引入 银）是后来插入的$";
    }
}

// The chain names the first entry that was changed, removed or put in.
void HistoryHostTest::verify()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, tamper);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    REQUIRE_SERVER_FOR(QStringList{engine});
    // bareTarget, so nothing in the target differs from the source and every category is new.
    const auto [source, target] = Ledgers(engine, engine, true);
    QVERIFY(!source.isEmpty());
    auto from = vcat::data::SqlDatabase::Open(source);
    // Every account in the chart: all five come in, one entry each, 记 first.
    from->Execute(QStringLiteral("update dsigns set ccode='1002' where ccode in ('8888', '9999')"));
    // Exit 0: every category came in with no remark.
    Run({"import", "--from", source, "--ledger", target}, 0);
    auto db = vcat::data::SqlDatabase::Open(target);
    // Past the checks that refuse every role but a superuser who turns them off.
    if (engine == QLatin1String("postgresql"))
        db->Execute(QStringLiteral("SET session_replication_role = replica"));
    // Each statement runs in order on the target's history.
    for (const QString &statement : tamper)
        db->Execute(statement);

    // Verification prints one line, and exits 0 when the chain is whole or 4 when it names the
    // first broken entry.
    const QStringList lines = Run({"history", "--ledger", target, "--verify"}, exitCode);

    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QRegularExpression(out)), qPrintable(lines.first()));
}

// The test process needs no GUI; the editor runs only inside the host process.
QTEST_GUILESS_MAIN(HistoryHostTest)
#include "tst_history_host.moc"
