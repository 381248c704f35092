/*
 * Qt Test cases that book vouchers into a fixture ledger on each available database engine, then
 * read back what the GL_accvouch table holds. MakeVoucher turns a short text key and a list of
 * lines into a Voucher. Stored turns every stored line into text, so each case compares a refusal
 * string and the table's contents against expected lists. The single-voucher and batch cases go
 * through BookVoucher and VoucherBatch. The file cases write a 2500-voucher CSV into a temporary
 * directory and feed it to BookCsvFile, with callbacks that either change the file after its check
 * or end the server session after the first commit.
 */
#include "AuditLedger.h"
#include "VoucherBook.h"

#include "CsvBooking.h"
#include "DataError.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using vcat::data::Engine;
using vcat::test::AuditLedger;

// The ledger's booking of a voucher: what it refuses, with which reason, and that a refused
// voucher leaves nothing behind.
class TestVoucherBook : public QObject {
    Q_OBJECT

private slots:
    void book_data();
    void book();
    void batchKeepsWhatItBooked_data();
    void batchKeepsWhatItBooked();
    void fileChangedAfterCheck_data();
    void fileChangedAfterCheck();
    void serverLostWhileBooking();
};

namespace {

// "sign period number account side" lines, side D or C (100) as AuditLedger; one voucher.
vcat::ledger::Voucher MakeVoucher(const QString &key, const QStringList &lines)
{
    // The key's three space-separated fields are category sign, period and number, so "收 2 7" is
    // voucher 7 of period 2 in category 收; all three must be present.
    const QStringList k = key.split(QLatin1Char(' '));
    vcat::ledger::Voucher v;
    v.sign = k.at(0);
    v.period = qint16(k.at(1).toInt());
    v.number = k.at(2).toInt();
    // The period doubles as the month: each voucher is dated the 10th of that month in the fixture
    // year.
    v.date = QDate(AuditLedger::Year, v.period, 10);
    for (const QString &l : lines) {
        const QStringList f = l.split(QLatin1Char(' '));
        QString why;
        // The amount is the optional third field and is 100 when absent, so "6602 D 100" and "6602
        // D" give the same line.
        const vcat::ledger::Amount amount = *vcat::ledger::Amount::Parse(f.size() > 2 ? f.at(2) : QStringLiteral("100"), why);
        // Side D fills the debit and leaves the credit as a default Amount, and side C does the
        // reverse; any other letter leaves both as defaults. Every line carries the same summary
        // text.
        v.lines.append({f.at(0), QStringLiteral("摘要"), f.at(1) == QLatin1String("D") ? amount : vcat::ledger::Amount(),
                        f.at(1) == QLatin1String("C") ? amount : vcat::ledger::Amount()});
    }
    return v;
}

// "sign period number line account order" of every stored line.
QStringList Stored(vcat::data::SqlDatabase &db)
{
    QStringList rows;
    // Ordering by i_id gives a fixed sequence, and the expected lists follow the order in which
    // the vouchers were booked.
    db.Run(QStringLiteral("test"),
           QStringLiteral("SELECT csign, iperiod, ino_id, inid, ccode, isignseq FROM GL_accvouch ORDER BY i_id"), {},
           [&rows](QSqlQuery &q) {
               while (q.next()) {
                   QStringList f;
                   // Each row becomes six fields joined by spaces, e.g. "收 2 7 1 100201 1": sign,
                   // period, number, line number, account and the category's order.
                   for (int c = 0; c < 6; ++c)
                       f << q.value(c).toString();
                   rows << f.join(QLatin1Char(' '));
               }
           });
    return rows;
}

} // namespace

void TestVoucherBook::book_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QStringList>("booked"); // booked before with 6602 D, 1001 C
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("stored");

    // ForEachEngine runs the lambda once per engine, so every row name is prefixed "engine/" and
    // carries that engine as its first column.
    vcat::test::ForEachEngine([](Engine e, const QByteArray &engine) {
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromLatin1(engine) + QLatin1Char('/') + QLatin1String(name))) << e;
        };
        row("a voucher that holds its rule is booked with the category's order")
            << QStringList{} << "收 2 7" << QStringList{"100201 D", "6001 C"} << QString()
            << QStringList{"收 2 7 1 100201 1", "收 2 7 2 6001 1"};
        // 6602 D breaks 收's rule that debits use 1001 or 1002, so the voucher is refused and the
        // stored list stays empty.
        row("a voucher that breaks its rule is refused and leaves nothing")
            << QStringList{} << "收 2 7" << QStringList{"6602 D", "1001 C"}
            << QStringLiteral("收凭证（收）：借方必有 1001、1002，本凭证借方没有这些科目") << QStringList{};
        row("must not have: names the lines")
            << QStringList{} << "转 1 1" << QStringList{"6602 D", "100202 C"}
            << QStringLiteral("转凭证（转）：凭证必无 1001、1002，本凭证第 2 行用了这些科目") << QStringList{};
        row("an unrestricted category takes any accounts")
            << QStringList{} << "记 1 1" << QStringList{"6602 D", "1001 C"} << QString()
            << QStringList{"记 1 1 1 6602 4", "记 1 1 2 1001 4"};
        // Worked case: a debit of 100 against a credit of 99.99 is refused, and the reason shows
        // both totals to two decimals.
        row("debits and credits differ")
            << QStringList{} << "记 1 1" << QStringList{"6602 D 100", "1001 C 99.99"}
            << QStringLiteral("借贷不平：借方合计 100.00，贷方合计 99.99") << QStringList{};
        row("an account not in the chart")
            << QStringList{} << "记 1 1" << QStringList{"6602 D", "9999 C"}
            << QStringLiteral("科目 9999 不在科目表中") << QStringList{};
        // The voucher booked beforehand stays stored and the duplicate adds nothing, so only the
        // earlier voucher's two lines appear.
        row("a number already booked in that period and category")
            << QStringList{"记 1 1"} << "记 1 1" << QStringList{"6602 D", "1001 C"}
            << QStringLiteral("第 1 期 记 字 1 号凭证已经记账")
            << QStringList{"记 1 1 1 6602 4", "记 1 1 2 1001 4"};
        // 记 1 1 and 付 2 1 are booked first; 记 2 1 shares number 1 with both, yet it is accepted
        // and its lines come after theirs.
        row("the same number in another period or category is another voucher")
            << QStringList{"记 1 1", "付 2 1"} << "记 2 1" << QStringList{"6602 D", "1001 C"} << QString()
            << QStringList{"记 1 1 1 6602 4", "记 1 1 2 1001 4", "付 2 1 1 6602 2", "付 2 1 2 1001 2",
                           "记 2 1 1 6602 4", "记 2 1 2 1001 4"};
        row("a category not in the ledger")
            << QStringList{} << "银 1 1" << QStringList{"6602 D", "1001 C"} << QStringLiteral("凭证类别 银 不存在")
            << QStringList{};
        row("a voucher without lines") << QStringList{} << "记 1 1" << QStringList{} << QStringLiteral("凭证没有分录")
                                       << QStringList{};
    });
}

void TestVoucherBook::book()
{
    QFETCH(Engine, engine);
    QFETCH(QStringList, booked);
    QFETCH(QString, key);
    QFETCH(QStringList, lines);
    QFETCH(QString, refusal);
    QFETCH(QStringList, stored);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    // In the rows, 收 needs 1001 or 1002 among its debits, 转 may use neither, and 记 takes anything;
    // 银 is not among these categories, so the row using it is refused.
    ledger.Categories({"收 1 1001,1002", "付 2 1001,1002", "转 3 1001,1002", "记 0 -"});
    for (const QString &b : booked)
        QCOMPARE(vcat::ledger::BookVoucher(*ledger.db, MakeVoucher(b, {"6602 D", "1001 C"})), QString());

    // An empty refusal means the voucher was booked.
    QCOMPARE(vcat::ledger::BookVoucher(*ledger.db, MakeVoucher(key, lines)), refusal);

    QCOMPARE(Stored(*ledger.db), stored);
    // Booked or refused, BookVoucher must leave no transaction open on the connection.
    QVERIFY(!ledger.db->InTransaction());
}

void TestVoucherBook::batchKeepsWhatItBooked_data()
{
    // Supplies the engine column that the test fetches, one row per engine.
    vcat::test::EngineRows();
}

// A refusal inside a batch leaves the vouchers before and after it booked once committed.
void TestVoucherBook::batchKeepsWhatItBooked()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    ledger.Categories({"收 1 1001,1002"});
    {
        vcat::ledger::VoucherBatch batch(*ledger.db);
        QCOMPARE(batch.Book(MakeVoucher("收 1 1", {"1001 D", "6001 C"})), QString());
        // Refused because 6001 is the only debit, which breaks 收's rule that debits include 1001
        // or 1002.
        QVERIFY(!batch.Book(MakeVoucher("收 1 2", {"6001 D", "1001 C"})).isEmpty());
        // Refused because number 1 of period 1 in 收 was already booked in this batch, so
        // duplicates are caught before Commit.
        QVERIFY(!batch.Book(MakeVoucher("收 1 1", {"1001 D", "6001 C"})).isEmpty());
        QCOMPARE(batch.Book(MakeVoucher("收 1 3", {"1002 D", "6001 C"})), QString());
        // Commit runs inside the block, and the stored check below runs only after the batch has
        // been destroyed.
        batch.Commit();
    }
    // Only vouchers 1 and 3 are stored: the two refusals neither undid voucher 1 nor blocked
    // voucher 3.
    QCOMPARE(Stored(*ledger.db),
             (QStringList{"收 1 1 1 1001 1", "收 1 1 2 6001 1", "收 1 3 1 1002 1", "收 1 3 2 6001 1"}));
}

namespace {

// What becomes of the file once it was checked.
enum class Change { Overwritten, MadeBad, CutShort, Extended };

// The fixture's year, a period a month.
vcat::ledger::PeriodCalendar MonthlyCalendar()
{
    QList<std::pair<QDate, QDate>> periods;
    // Each period runs from the 1st to the day before the next month's 1st, so February ends on
    // the 28th or 29th as the year has it, and December ends on the 31st.
    for (int month = 1; month <= 12; ++month)
        periods.append({QDate(AuditLedger::Year, month, 1), QDate(AuditLedger::Year, month, 1).addMonths(1).addDays(-1)});
    return vcat::ledger::PeriodCalendar(AuditLedger::Year, periods);
}

// Line of the first line of voucher n (from 1): a header, then two lines a voucher.
qint64 FirstLine(int voucher) { return 2 * qint64(voucher); }

} // namespace

void TestVoucherBook::fileChangedAfterCheck_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("booked"); // vouchers kept: the transactions before the change

    vcat::test::ForEachEngine([](Engine e, const QByteArray &engine) {
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromLatin1(engine) + QLatin1Char('/') + QLatin1String(name))) << e;
        };
        // Voucher 1500 lies in the second thousand, so only the first thousand is kept.
        row("a digest overwritten in the second thousand") << int(Change::Overwritten) << 1000;
        row("a line made bad in the second thousand") << int(Change::MadeBad) << 1000;
        // The cut falls at voucher 2200 and the addition after voucher 2500; both are in the third
        // thousand, so 2000 are kept.
        row("cut short in the third thousand") << int(Change::CutShort) << 2000;
        row("a voucher added at the end") << int(Change::Extended) << 2000;
    });
}

// A file changed between its check and its booking: what was booked from the part that stayed as
// checked is kept, the rest is not booked, and the result says from which line on.
void TestVoucherBook::fileChangedAfterCheck()
{
    QFETCH(Engine, engine);
    QFETCH(int, change);
    QFETCH(int, booked);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    ledger.Categories({"记 0 -"});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vouchers.csv"));
    QByteArray csv = "期间,类别字,凭证号,日期,科目,摘要,借方,贷方\n";
    // at[n-1] holds the byte offset where voucher n begins, so at[1499] is voucher 1500.
    QList<qint64> at; // where each voucher begins
    for (int n = 1; n <= 2500; ++n) {
        at << csv.size();
        // Every voucher is balanced, with 1.00 debited to 6602 and 1.00 credited to 1001, all in
        // period 1 and category 记.
        csv += QStringLiteral("1,记,%1,2026-01-10,6602,摘要,1.00,\n1,记,%1,2026-01-10,1001,摘要,,1.00\n").arg(n).toUtf8();
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    // alter is handed to BookCsvFile and changes the file on disk in the way the change column
    // selects.
    auto alter = [&] {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        switch (Change(change)) {
        case Change::Overwritten:
            // Replaces the summary 摘要 of voucher 1500's first line with 摘记, which has the same
            // byte length, so the file size is unchanged while its content differs.
            QVERIFY(f.seek(at[1499] + QByteArray("1,记,1500,2026-01-10,6602,").size()));
            f.write("摘记");
            break;
        case Change::MadeBad:
            // Writes x over the first byte of the debit amount, turning 1.00 into x.00 so the line
            // no longer reads as an amount.
            QVERIFY(f.seek(at[1499] + QByteArray("1,记,1500,2026-01-10,6602,摘要,").size()));
            f.write("x");
            break;
        case Change::CutShort:
            // Truncates the file at the start of voucher 2200, dropping it and every voucher after
            // it.
            QVERIFY(f.resize(at[2199]));
            break;
        case Change::Extended:
            QVERIFY(f.seek(f.size()));
            // Appends a well-formed voucher 2501 after the last one.
            f.write("1,记,2501,2026-01-10,6602,摘要,1.00,\n1,记,2501,2026-01-10,1001,摘要,,1.00\n");
            break;
        }
    };

    const auto result = vcat::ledger::BookCsvFile(*ledger.db, path, MonthlyCalendar(), vcat::CsvReader::Encoding::Detect,
                                                  [](const auto &, const QString &) {}, alter);

    // The file itself stays readable, so there is no file error; the stop is reported in stopped
    // instead.
    QCOMPARE(result.fileError, QString());
    QCOMPARE(result.booked, booked);
    QCOMPARE(result.stopped,
             QStringLiteral("第 %1 行起没有记账：文件在检查之后改动过（已记 %2 张凭证）").arg(FirstLine(booked + 1)).arg(booked));
    // Each kept voucher has two stored lines. Vouchers are numbered from 1 in file order, so the
    // highest number equals the count kept.
    QCOMPARE(ledger.db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM GL_accvouch")).toInt(), 2 * booked);
    QCOMPARE(ledger.db->QueryValue(QStringLiteral("SELECT MAX(ino_id) FROM GL_accvouch")).toInt(), booked);
    QVERIFY(!ledger.db->InTransaction());
}

// The server ends the booking's session after its first transaction (as a stopped server or a
// lost network would): the thousand vouchers committed stay, the error says so and names the
// first voucher not booked, and nothing of the open transaction is kept.
void TestVoucherBook::serverLostWhileBooking()
{
    // Needs PostgreSQL, because pg_backend_pid, pg_terminate_backend and pg_stat_activity belong
    // to it.
    VCAT_REQUIRE_ENGINE(Engine::Postgres);
    AuditLedger ledger(Engine::Postgres);
    ledger.Categories({"记 0 -"});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vouchers.csv"));
    QByteArray csv = "期间,类别字,凭证号,日期,科目,摘要,借方,贷方\n";
    for (int n = 1; n <= 2500; ++n)
        csv += QStringLiteral("1,记,%1,2026-01-10,6602,摘要,1.00,\n1,记,%1,2026-01-10,1001,摘要,,1.00\n").arg(n).toUtf8();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    // The server process behind the booking's own connection; this is the session to be ended.
    const int pid = ledger.db->QueryValue(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    // A second connection to the same database. It outlives the termination, does the ending, and
    // makes the final counts.
    auto other = vcat::data::SqlDatabase::Open(vcat::test::TestDatabaseUrl(*ledger.db));
    int commits = 0;
    // Passed as the seventh argument to BookCsvFile. It counts its runs in commits and acts only
    // on the first.
    auto endSession = [&] {
        if (++commits != 1)
            return;
        other->QueryValue(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        // QTRY_COMPARE polls until the backend has left pg_stat_activity, so booking goes on only
        // once the session is really gone.
        QTRY_COMPARE(other->QueryValue(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt(),
                     0);
    };

    QString description;
    // A DataError is expected; if none is thrown, description stays empty and the endsWith check
    // below fails.
    try {
        vcat::ledger::BookCsvFile(*ledger.db, path, MonthlyCalendar(), vcat::CsvReader::Encoding::Detect,
                                  [](const auto &, const QString &) {}, {}, endSession);
    } catch (const vcat::DataError &e) {
        description = e.Description();
    }

    // A single run means no later transaction reached the commit callback.
    QCOMPARE(commits, 1);
    QVERIFY2(description.endsWith(QStringLiteral("（已记 1000 张凭证，从第 2002 行（第 1 期 记 字 1001 号凭证）起没有记账）")),
             qPrintable(description));
    // Counted through other because ledger.db's session has been ended: 2000 lines are the 1000
    // committed vouchers, with nothing from the open transaction.
    QCOMPARE(other->QueryValue(QStringLiteral("SELECT COUNT(*) FROM GL_accvouch")).toInt(), 2000);
    QCOMPARE(other->QueryValue(QStringLiteral("SELECT MAX(ino_id) FROM GL_accvouch")).toInt(), 1000);
}

QTEST_GUILESS_MAIN(TestVoucherBook)
#include "tst_voucher_book.moc"
