/*
 * Runs the vcatset book command as a child process against fresh SQLite and PostgreSQL ledgers and
 * checks four things: its exit code, its stdout lines, its single stderr line and the rows it
 * leaves in GL_accvouch. Most cases are table rows that pair a CSV body with the expected outcome.
 * In them, exit 0 means all vouchers were booked, 4 means some were refused and named, 2 means the
 * file was refused before any booking, and 1 follows a refused login. NewLedger gives each case
 * its own ledger and WriteCsv its own file in one shared temporary folder, with counters keeping
 * names distinct. Every "2026" in the rows is rewritten to the current year before the file is
 * written, because a new ledger takes the current year.
 */
#include "FakePgServer.h"
#include "HostRun.h"
#include "SqlDatabase.h"
#include "TestDatabases.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using vcat::test::HostRun;

// `vcatset book` as a user runs it: vouchers from a CSV file, each booked whole or not at all,
// the refused ones named with their reason, a bad file refused with its line before anything
// is booked.
class BookTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void book_data();
    void book();
    void bookFollowsTheStoredLedgerAddress_data();
    void bookFollowsTheStoredLedgerAddress();
    void bookSendsThePasswordToTheNamedServer_data();
    void bookSendsThePasswordToTheNamedServer();
    void parallelRunsBookEachNumberOnce_data();
    void parallelRunsBookEachNumberOnce();
    void pipeIsRefused();
    void wholeFile_data();
    void wholeFile();
    void notAVoucherFile_data();
    void notAVoucherFile();

private:
    // Returns the new ledger's URL, or an empty string when initialising failed, so every caller
    // checks it with QVERIFY first.
    QString NewLedger(const QString &engine);
    // Returns the written path, or an empty string when the file could not be opened or fully
    // written.
    QString WriteCsv(const QByteArray &rows);

    // Holds every ledger and CSV file of the run and is passed to HostRun::Environment, so each
    // child process works inside this folder.
    QTemporaryDir m_dir;
    // Pre-incremented before use, so ledgers are named book1, book2 and so on, and no two cases
    // share one.
    int m_ledgers = 0;
    // Shared by WriteCsv, book and wholeFile, so vouchersN.csv and wholeN.csv never reuse a number
    // within one run.
    int m_files = 0;
};

namespace {

// The exact header the command requires; wholeFile shows that a first line with other names is
// refused. It is stored as UTF-8 bytes, and Gbk re-encodes it for the GB18030 cases.
const QByteArray kHeader = "期间,类别字,凭证号,日期,科目,摘要,借方,贷方\n";

// "sign period number line account" of every stored line.
QStringList Stored(vcat::data::SqlDatabase &db)
{
    QStringList rows;
    // Ordering by i_id yields lines in insertion order, so the expected lists must name lines in
    // the order they were booked.
    db.Run(QStringLiteral("test"), QStringLiteral("SELECT csign, iperiod, ino_id, inid, ccode FROM GL_accvouch ORDER BY i_id"),
           {}, [&rows](QSqlQuery &q) {
               while (q.next())
                   rows << QStringLiteral("%1 %2 %3 %4 %5")
                               .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                    q.value(3).toString(), q.value(4).toString());
           });
    return rows;
}

// The rows are written for 2026; a new ledger's year is the current one, and a voucher's date
// must lie in it.
QByteArray ThisYear() { return QByteArray::number(QDate::currentDate().year()); }

// The last line of a run that booked: the vouchers and lines stored (a fresh ledger holds only
// the run's), and the vouchers refused.
QString Summary(const QStringList &stored, qsizetype refused)
{
    // A voucher is identified by its first three fields (sign, period, number), so the two holding
    // lines count as one voucher; the result is "已记 1 张凭证（2 行分录），未记 0 张".
    QSet<QString> vouchers;
    for (const QString &line : stored)
        vouchers.insert(line.section(QLatin1Char(' '), 0, 2));
    return QStringLiteral("已记 %1 张凭证（%2 行分录），未记 %3 张").arg(vouchers.size()).arg(stored.size()).arg(refused);
}

} // namespace

// Without a usable folder no ledger or file could be created, so the whole run stops here.
void BookTest::initTestCase() { QVERIFY(m_dir.isValid()); }

// A ledger of the case's own with the categories 收 and 付, each restricted to 1001 and 1002.
QString BookTest::NewLedger(const QString &engine)
{
    // The ledger name comes from the pre-incremented counter, so the first call creates book1.
    const QString url = HostRun::InitLedger(engine, QStringLiteral("book%1").arg(++m_ledgers), QString(), m_dir.path(),
                                            HostRun::Environment(m_dir.path()));
    if (url.isEmpty())
        return {};
    auto db = vcat::data::SqlDatabase::Open(url);
    // Adds the two categories that the rule cases rely on. The "rule" row expects 收 to demand 1001
    // or 1002 on the debit side.
    const QString insert = QStringLiteral("INSERT INTO dsign (csign, isignseq, ctext, itype) VALUES (?, ?, ?, ?)");
    db->Execute(insert, {"收", 1, "收款凭证", 1});
    db->Execute(insert, {"付", 2, "付款凭证", 2});
    // Inserts four restriction rows: 收 and 付, each paired with 1001 and 1002.
    // bookFollowsTheStoredLedgerAddress later deletes 收/1001 from one copy.
    for (const char *sign : {"收", "付"}) {
        for (const char *code : {"1001", "1002"})
            db->Execute(QStringLiteral("INSERT INTO dsigns (csign, ccode) VALUES (?, ?)"),
                        {QString::fromUtf8(sign), QString::fromLatin1(code)});
    }
    return url;
}

// The rows after the header, as a file of the case's own.
QString BookTest::WriteCsv(const QByteArray &rows)
{
    const QString path = m_dir.filePath(QStringLiteral("vouchers%1.csv").arg(++m_files));
    QFile file(path);
    // The replace runs on a copy because rows is const. It rewrites every "2026" in the bytes, not
    // only those in dates; the year stays four digits, so no length changes.
    const QByteArray bytes = kHeader + QByteArray(rows).replace("2026", ThisYear());
    // A short write counts as failure, because a truncated file would test a different input.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void BookTest::book_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QByteArray>("csv"); // after the header row
    QTest::addColumn<int>("exitCode");
    // Lists the refusal lines only; book() appends the summary line for exits 0 and 4.
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QString>("err"); // what the one stderr line says after the file name
    // Expected Stored() output, in i_id order.
    QTest::addColumn<QStringList>("stored");

    // A balanced voucher 收 1 whose digest is quoted because it contains a comma, so it must parse
    // as one cell. Many rows add it to check that a fault elsewhere stops it from being booked
    // too.
    const QByteArray holding = "1,收,1,2026-01-05,100201,货款,500,\n1,收,1,2026-01-05,6001,\"货款,一月\",,500\n";
    const QStringList holdingStored{"收 1 1 1 100201", "收 1 1 2 6001"};
    // Every case is added once per engine, and the row name is prefixed with the engine, as in
    // "sqlite/an unbalanced voucher".
    for (const char *e : {"sqlite", "postgresql"}) {
        const QString engine = QString::fromLatin1(e);
        // Returns QTestData& so the remaining columns can be chained after the engine.
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(engine + QLatin1Char('/') + QLatin1String(name))) << engine;
        };
        // 80.5 debit against 80.50 credit balances, so amounts are compared as numbers, not as
        // text.
        row("vouchers that hold are booked, a quoted digest with a comma")
            << holding + "1,付,1,2026-01-06,2202,付款,80.5,\n1,付,1,2026-01-06,1001,付款,,80.50\n" << 0 << QStringList{}
            << QString() << holdingStored + QStringList{"付 1 1 1 2202", "付 1 1 2 1001"};
        // The mark appears only at the very start; book() detects it and writes it ahead of the
        // header.
        row("a byte-order mark and CRLF line ends")
            << QByteArray("\xEF\xBB\xBF") + QByteArray(holding).replace("\n", "\r\n") << 0 << QStringList{} << QString()
            << holdingStored;
        // A refusal is printed as period, sign, number and reason, separated by tabs. The exit
        // code is 4, and the valid holding voucher is still booked.
        row("a voucher that breaks its rule is refused whole, the others booked")
            << "1,收,2,2026-01-05,6602,费用,10,\n1,收,2,2026-01-05,1001,费用,,10\n" + holding << 4
            << QStringList{"1\t收\t2\t收款凭证（收）：借方必有 1001、1002，本凭证借方没有这些科目"} << QString()
            << holdingStored;
        // Totals are shown with two decimals even though the file wrote 10 and 9.
        row("an unbalanced voucher")
            << holding + "1,收,2,2026-01-05,1001,收款,10,\n1,收,2,2026-01-05,6001,收款,,9\n" << 4
            << QStringList{"1\t收\t2\t借贷不平：借方合计 10.00，贷方合计 9.00"} << QString() << holdingStored;
        row("an account not in the chart")
            << "1,收,2,2026-01-05,1001,收款,10,\n1,收,2,2026-01-05,6999,收款,,10\n" + holding << 4
            << QStringList{"1\t收\t2\t科目 6999 不在科目表中"} << QString() << holdingStored;
        // Period 2 number 1 is a different voucher and books. The repeated period-1 number 1 is
        // refused as already booked, so the stored lines cover only the first two vouchers.
        row("a number booked twice: the second voucher is refused")
            << holding + "2,收,1,2026-02-05,1001,收款,10,\n2,收,1,2026-02-05,6001,收款,,10\n" + holding << 4
            << QStringList{"1\t收\t1\t第 1 期 收 字 1 号凭证已经记账"} << QString()
            << holdingStored + QStringList{"收 2 1 1 1001", "收 2 1 2 6001"};
        row("a missing column: nothing booked")
            << holding + "1,收,2,2026-01-05,1001,收款,10\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：只有 7 列，要 8 列（期间、类别字、凭证号、日期、科目、摘要、借方、贷方）")
            << QStringList{};
        // The amount ends in a capital letter O, not a zero.
        row("a bad amount: nothing booked")
            << holding + "1,收,2,2026-01-05,1001,收款,1O,\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：借方金额 \"1O\" 不是数字") << QStringList{};
        row("a bad voucher number") << QByteArray("1,收,x7,2026-01-05,1001,收款,10,\n") << 2 << QStringList{}
                                    << QStringLiteral("第 2 行：凭证号 \"x7\" 不是正整数") << QStringList{};
        row("a bad period") << QByteArray("13,收,1,2026-01-05,1001,收款,10,\n") << 2 << QStringList{}
                            << QStringLiteral("第 2 行：期间 \"13\" 不是 1 到 12 的数") << QStringList{};
        row("a bad date") << QByteArray("1,收,1,2026-13-05,1001,收款,10,\n") << 2 << QStringList{}
                          << QStringLiteral("第 2 行：日期 \"2026-13-05\" 不存在") << QStringList{};
        row("a quote left open: its record's first line is named")
            << holding + "1,收,2,2026-01-05,1001,\"收款,10,\n\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：引号没有结束") << QStringList{};
        // Amounts are decimals of two places that both engines store exactly, or the file is refused.
        auto badAmount = [&](const char *name, const QByteArray &amount, const QString &why) {
            row(name) << holding + "1,收,2,2026-01-05,1001,收款," + amount + ",\n1,收,2,2026-01-05,6001,收款,,1\n"
                      << 2 << QStringList{} << QStringLiteral("第 4 行：借方金额 %1").arg(why) << QStringList{};
        };
        badAmount("amount: three decimals", "0.004", QStringLiteral("\"0.004\" 超过两位小数"));
        badAmount("amount: half a cent", "1.005", QStringLiteral("\"1.005\" 超过两位小数"));
        badAmount("amount: an exponent", "1e17", QStringLiteral("\"1e17\" 不能用指数写法"));
        badAmount("amount: an exponent of a small number", "1E-2", QStringLiteral("\"1E-2\" 不能用指数写法"));
        // The outer quotes keep the comma inside one cell; the message shows the cell without
        // them.
        badAmount("amount: a thousands separator", "\"1,000.00\"", QStringLiteral("\"1,000.00\" 不能带千位分隔符"));
        // Fourteen whole digits is one more than the thirteen allowed.
        badAmount("amount: fourteen whole digits", "10000000000000",
                  QStringLiteral("\"10000000000000\" 超出范围（最多 13 位整数、2 位小数）"));
        badAmount("amount: not a number", "0x10", QStringLiteral("\"0x10\" 不是数字"));
        badAmount("amount: infinity", "inf", QStringLiteral("\"inf\" 不是数字"));
        badAmount("amount: a point without decimals", "1.", QStringLiteral("\"1.\" 不是数字"));
        row("amount: a credit past the range")
            << QByteArray("1,收,3,2026-01-05,1001,大额,9999999999999.99,\n1,收,3,2026-01-05,1002,大额,9999999999999.99,\n"
                          "1,收,3,2026-01-05,6001,大额,,-0.01\n1,收,3,2026-01-05,6001,大额,,19999999999999.99\n")
            << 2 << QStringList{}
            << QStringLiteral("第 5 行：贷方金额 \"19999999999999.99\" 超出范围（最多 13 位整数、2 位小数）")
            << QStringList{};
        // Voucher 3 books because 0.10 + 0.2 equals 0.30 exactly. Voucher 4 is refused with exit
        // 4: its debits total 19999999999999.98 and its credits 19999999999999.97, a difference of
        // just 0.01.
        row("amount: cents that binary fractions miss balance exactly")
            << QByteArray("1,收,3,2026-01-05,1001,零钱,0.10,\n1,收,3,2026-01-05,1002,零钱,0.2,\n"
                          "1,收,3,2026-01-05,6001,零钱,,0.30\n1,收,4,2026-01-05,1001,大额,9999999999999.99,\n"
                          "1,收,4,2026-01-05,1002,大额,9999999999999.99,\n1,收,4,2026-01-05,6001,大额,,9999999999999.98\n"
                          "1,收,4,2026-01-05,6001,大额,,9999999999999.99\n")
            << 4 << QStringList{"1\t收\t4\t借贷不平：借方合计 19999999999999.98，贷方合计 19999999999999.97"} << QString()
            << QStringList{"收 1 3 1 1001", "收 1 3 2 1002", "收 1 3 3 6001"};
        // A quote belongs at the start of a cell (RFC 4180); elsewhere it would swallow the lines after it.
        row("a quote inside an unquoted cell")
            << QByteArray("1,收,5,2026-01-05,1001,5\"寸屏,100,\n1,收,5,2026-01-05,1001,3\"寸屏,100,\n"
                          "1,收,5,2026-01-05,6001,应付,,100\n")
            << 2 << QStringList{} << QStringLiteral("第 2 行：第 6 列中间有引号（带引号的格要整格括起，格内引号写两个）")
            << QStringList{};
        // A quoted cell must end at its closing quote; any text before the next comma refuses the
        // line.
        row("text after a closing quote")
            << holding + "1,收,2,2026-01-05,1001,\"收款\"一月,10,\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：第 6 列的引号结束后还有文字") << QStringList{};
        // A doubled quote inside quotes is one quote character, and the voucher books.
        row("a doubled quote inside a quoted cell is a quote")
            << QByteArray("1,收,5,2026-01-05,1001,\"5\"\"寸屏\",100,\n1,收,5,2026-01-05,6001,\"3\"\"寸屏\",,100\n")
            << 0 << QStringList{} << QString() << QStringList{"收 1 5 1 1001", "收 1 5 2 6001"};
        // What the columns cannot hold is refused before anything is booked.
        row("a digest longer than its column")
            << holding + "1,收,2,2026-01-05,1001," + QString(121, QChar(0x6458)).toUtf8() + ",10,\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：摘要超过 120 个字") << QStringList{};
        // The digest is 119 BMP characters plus one character outside the BMP, 120 in all,
        // although it is 121 UTF-16 units. Since it books, the 120 limit counts characters, not
        // QString length.
        row("a digest of 120 characters, some outside the basic plane")
            << QByteArray("1,收,6,2026-01-05,1001,") + (QString(119, QChar(0x6458)) + QString::fromUcs4(U"\U00020000")).toUtf8()
                   + ",1,\n1,收,6,2026-01-05,6001,x,,1\n"
            << 0 << QStringList{} << QString() << QStringList{"收 1 6 1 1001", "收 1 6 2 6001"};
        // Eleven 收 exceed the ten allowed for a sign.
        row("a sign longer than its column")
            << holding + "1,收收收收收收收收收收收,2,2026-01-05,1001,收款,10,\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：类别字超过 10 个字") << QStringList{};
        // Forty-one digits exceed the forty allowed for an account.
        row("an account longer than its column")
            << holding + "1,收,2,2026-01-05," + QByteArray(41, '1') + ",收款,10,\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：科目超过 40 个字") << QStringList{};
        // A 70000-byte cell is refused by the per-line byte limit before any column check.
        row("a line longer than a voucher line can be")
            << holding + "1,收,2,2026-01-05,1001," + QByteArray(70000, 'x') + ",10,\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：这一行超过 65536 字节，不是凭证分录") << QStringList{};
        // The encoding is settled from the first line; a later line that does not decode names
        // that choice in its message.
        row("invalid UTF-8")
            << holding + "1,收,2,2026-01-05,1001,\xE6\x91,10,\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：不是有效的 UTF-8 文字（按第 1 行认定本文件是 UTF-8）") << QStringList{};
        // The NUL is appended as a char because building it from a C string would end the string
        // there.
        row("a NUL byte")
            << holding + QByteArray("1,收,2,2026-01-05,1001,a") + '\0' + "b,10,\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：含有 NUL 字符") << QStringList{};
        // Dates: a real day of the voucher's period in the ledger's calendar (a period a month).
        const QByteArray tail = ",1001,收款,10,\n1,收,2,2026-01-05,6001,收款,,10\n";
        // Both padded and unpadded slash dates are accepted, and the two lines form one voucher.
        row("a date as a Chinese spreadsheet saves it")
            << QByteArray("1,收,2,2026/1/5,1001,收款,10,\n1,收,2,2026/01/05,6001,收款,,10\n") << 0 << QStringList{}
            << QString() << QStringList{"收 1 2 1 1001", "收 1 2 2 6001"};
        row("a day that does not exist") << holding + "1,收,2,2026-02-30" + tail << 2 << QStringList{}
                                         << QStringLiteral("第 4 行：日期 \"2026-02-30\" 不存在") << QStringList{};
        // Period 1 covers only January of the ledger year, so a February date is refused even
        // though the date exists.
        row("a date in another period") << holding + "1,收,2,2026-02-03" + tail << 2 << QStringList{}
                                        << QStringLiteral("第 4 行：日期 2026-02-03 不在第 1 期（2026-01-01 至 2026-01-31）")
                                        << QStringList{};
        // Only "2026" is rewritten, so the date stays in 2025, which is before the ledger's year
        // whatever the current year is.
        row("a date before the ledger's year") << holding + "1,收,2,2025-12-31" + tail << 2 << QStringList{}
                                               << QStringLiteral("第 4 行：日期 2025-12-31 不在本账套 2026 年度（2026-01-01 至 2026-12-31）")
                                               << QStringList{};
        // One line refused whole, whatever cell holds the fault.
        auto refusedLine = [&](const char *name, const QByteArray &line, const QString &why) {
            row(name) << line + "\n1,收,9,2026-01-05,6001,收款,,10\n" << 2 << QStringList{} << QStringLiteral("第 2 行：") + why
                      << QStringList{};
        };
        // A byte-order mark after the start of the file is read as the character U+FEFF and
        // reported as a control character in whichever column holds it.
        const QByteArray bom = "\xEF\xBB\xBF";
        // Not on the first line: there the harness takes it for the file's own mark.
        row("a byte-order mark in the period")
            << "1,收,9,2026-01-05,1001,收款,10,\n" + bom + "1,收,9,2026-01-05,6001,收款,,10\n" << 2 << QStringList{}
            << QStringLiteral("第 3 行：期间含控制字符 U+FEFF") << QStringList{};
        refusedLine("a byte-order mark in the sign", "1," + bom + "收,9,2026-01-05,1001,收款,10,",
                    QStringLiteral("类别字含控制字符 U+FEFF"));
        refusedLine("a byte-order mark in the account", "1,收,9,2026-01-05," + bom + "1001,收款,10,",
                    QStringLiteral("科目含控制字符 U+FEFF"));
        refusedLine("a byte-order mark in the digest", "1,收,9,2026-01-05,1001,x" + bom + "y,10,",
                    QStringLiteral("摘要含控制字符 U+FEFF"));
        refusedLine("a byte-order mark in an amount", "1,收,9,2026-01-05,1001,收款," + bom + "10,",
                    QStringLiteral("借方含控制字符 U+FEFF"));
        // A noncharacter is reported like a control character, with its code point.
        refusedLine("a noncharacter in the digest", "1,收,9,2026-01-05,1001,x\xEF\xBF\xBEy,10,",
                    QStringLiteral("摘要含控制字符 U+FFFE"));
        // Voucher numbers must be plain positive integers: leading zeros, a plus sign and a
        // leading blank are each refused rather than read as 9.
        refusedLine("a voucher number with leading zeros", "1,收,0009,2026-01-05,1001,收款,10,",
                    QStringLiteral("凭证号 \"0009\" 不是正整数"));
        refusedLine("a voucher number with a plus sign", "1,收,+9,2026-01-05,1001,收款,10,",
                    QStringLiteral("凭证号 \"+9\" 不是正整数"));
        refusedLine("a voucher number after a blank", "1,收, 9,2026-01-05,1001,收款,10,",
                    QStringLiteral("凭证号 \" 9\" 不是正整数"));
        // The period takes no leading zero, even though 1 would be valid.
        refusedLine("a period with a leading zero", "01,收,9,2026-01-05,1001,收款,10,",
                    QStringLiteral("期间 \"01\" 不是 1 到 12 的数"));
        // A quoted cell of line ends that reaches the line limit exactly, then goes on.
        const QByteArray open = "1,收,9,2026-01-05,1001,\"\n";
        row("a quoted cell of line ends past the limit")
            << open + QByteArray(65536 - open.size() + 10, '\n') + "\",10,\n" << 2 << QStringList{}
            << QStringLiteral("第 %1 行：这一行超过 65536 字节，不是凭证分录").arg(65536 - open.size() + 3) << QStringList{};
        row("two dates in one voucher")
            << holding + "1,收,2,2026-01-05,1001,收款,10,\n1,收,2,2026-01-06,6001,收款,,10\n" << 2 << QStringList{}
            << QStringLiteral("第 5 行：日期 2026-01-06 与本凭证第一行的 2026-01-05 不同：一张凭证只有一个日期")
            << QStringList{};
        row("a date in another shape") << holding + "1,收,2,05.01.2026" + tail << 2 << QStringList{}
                                       << QStringLiteral("第 4 行：日期 \"05.01.2026\" 不是 yyyy-MM-dd 或 yyyy/M/d")
                                       << QStringList{};
        // Amounts a bookkeeper's file never means.
        badAmount("amount: leading zeros", "007.50", QStringLiteral("\"007.50\" 整数部分有多余的前导零"));
        // Blanks are refused whether quoted in front or unquoted behind.
        badAmount("amount: a leading blank", "\" 10\"", QStringLiteral("\" 10\" 前后有空白"));
        badAmount("amount: a trailing blank", "10 ", QStringLiteral("\"10 \" 前后有空白"));
        const QByteArray voucher2 = "1,收,2,2026-01-05,";
        // Each line carries one side only; a line with both amounts is refused.
        row("a line with both a debit and a credit")
            << holding + voucher2 + "1001,收款,10,10\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：借方和贷方都有金额，一行只能记一方") << QStringList{};
        row("a line with neither") << holding + voucher2 + "1001,收款,,\n" + voucher2 + "6001,收款,,10\n" << 2
                                   << QStringList{} << QStringLiteral("第 4 行：借方和贷方都没有金额") << QStringList{};
        // Zero amounts count as missing, so 0.00 and 0 give the same message as two empty cells.
        row("a line of zeros") << holding + voucher2 + "1001,收款,0.00,0\n" << 2 << QStringList{}
                               << QStringLiteral("第 4 行：借方和贷方都没有金额") << QStringList{};
        // The debits total 10 + (-10) = 0 and the credits are empty. The voucher is refused at its
        // first line with exit 2, so the whole file fails, unlike an unbalanced voucher, which
        // exits with 4.
        row("a voucher whose amounts cancel out")
            << holding + voucher2 + "1001,收款,10,\n" + voucher2 + "1002,收款,-10,\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：第 1 期 收 字 2 号凭证的借方、贷方合计都是 0") << QStringList{};
        // Control characters would be stored raw and break every listing that shows the digest.
        auto badDigest = [&](const char *name, const QByteArray &digest, const QString &code) {
            row(name) << holding + voucher2 + "1001," + digest + ",10,\n" + voucher2 + "6001,收款,,10\n" << 2
                      << QStringList{} << QStringLiteral("第 4 行：摘要含控制字符 U+%1").arg(code) << QStringList{};
        };
        badDigest("digest: a right-to-left override", "收款\xE2\x80\xAE二月", QStringLiteral("202E"));
        badDigest("digest: a C1 control", "收\xC2\x85款", QStringLiteral("0085"));
        badDigest("digest: a bell", "收\x07款", QStringLiteral("0007"));
        // Quotes make the line break legal CSV, but the digest still refuses it as U+000A.
        badDigest("digest: a line break inside quotes", "\"收款\n二月\"", QStringLiteral("000A"));
        // An escape byte in the sign is refused with its code point.
        row("a sign with a control character")
            << holding + "1,收\x1B[2J,2,2026-01-05,1001,收款,10,\n" << 2 << QStringList{}
            << QStringLiteral("第 4 行：类别字含控制字符 U+001B") << QStringList{};
        // A ninth column is refused even when it looks like a remark.
        row("an extra column") << holding + voucher2 + "1001,收款,10,,备注\n" << 2 << QStringList{}
                               << QStringLiteral("第 4 行：有 9 列，只能有 8 列（期间、类别字、凭证号、日期、科目、摘要、借方、贷方）")
                               << QStringList{};
        // A trailing empty cell still counts as a ninth column.
        row("an empty extra column") << holding + voucher2 + "1001,收款,10,,\n" << 2 << QStringList{}
                                     << QStringLiteral("第 4 行：有 9 列，只能有 8 列（期间、类别字、凭证号、日期、科目、摘要、借方、贷方）")
                                     << QStringList{};
        {
            // inid is a smallint: a voucher has at most 32767 lines.
            QByteArray many;
            for (int i = 0; i < 32767; ++i)
                many += "1,收,7,2026-01-05,1001,多行,1,\n";
            row("a voucher of more lines than inid holds")
                << holding + many + "1,收,7,2026-01-05,6001,多行,,32768\n" << 2 << QStringList{}
                << QStringLiteral("第 32771 行：一张凭证最多 32767 行") << QStringList{};
        }
    }
}

void BookTest::book()
{
    QFETCH(QString, engine);
    QFETCH(QByteArray, csv);
    QFETCH(int, exitCode);
    QFETCH(QStringList, out);
    QFETCH(QString, err);
    QFETCH(QStringList, stored);
    // The rows are rewritten here, not in WriteCsv, because this test writes its own file.
    csv.replace("2026", ThisYear());
    // Date messages quote the ledger year, so the expected text follows the same rewrite.
    err.replace(QStringLiteral("2026"), QString::fromLatin1(ThisYear()));
    // The refused count is taken before the summary line is appended; one expected refusal gives
    // "未记 1 张".
    if (exitCode == 0 || exitCode == 4)
        out << Summary(stored, out.size());
    VCAT_REQUIRE_ENGINE(engine == QLatin1String("sqlite") ? vcat::data::Engine::Sqlite : vcat::data::Engine::Postgres);
    const QProcessEnvironment env = HostRun::Environment(m_dir.path());
    const QString url = NewLedger(engine);
    QVERIFY(!url.isEmpty());
    auto db = vcat::data::SqlDatabase::Open(url);
    // The file is written here rather than through WriteCsv, which puts the header first and would
    // push a leading byte-order mark behind it.
    const QString path = m_dir.filePath(QStringLiteral("vouchers%1.csv").arg(++m_files));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const bool bom = csv.startsWith("\xEF\xBB\xBF");
    // A byte-order mark is moved ahead of the header, so the file starts as a spreadsheet would
    // save it.
    file.write(bom ? QByteArray("\xEF\xBB\xBF") + kHeader + csv.mid(3) : kHeader + csv);
    file.close();

    const HostRun run = HostRun::Start({"book", "--ledger", url, "--csv", path}, env);

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    if (err.isEmpty())
        QCOMPARE(run.err, QStringList{});
    else
        QCOMPARE(run.err, QStringList{QStringLiteral("vcatset: %1：%2").arg(path, err)});
    // The database is read after the run, so it holds only what this run booked.
    QCOMPARE(Stored(*db), stored);
}

void BookTest::bookFollowsTheStoredLedgerAddress_data()
{
    QTest::addColumn<QString>("settingsEngine");
    QTest::addColumn<QString>("ledgerEngine");
    QTest::newRow("sqlite settings, sqlite ledger") << QStringLiteral("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql settings, postgresql ledger") << QStringLiteral("postgresql") << QStringLiteral("postgresql");
    QTest::newRow("sqlite settings, postgresql ledger") << QStringLiteral("sqlite") << QStringLiteral("postgresql");
}

// The settings database names the ledger that holds the categories and vouchers (cLedgerUrl),
// as list and audit read it. Its own tables are stale: 收 there takes no account but 1002,
// which the voucher lacks, so a booking judged or stored there refuses it or lands there.
void BookTest::bookFollowsTheStoredLedgerAddress()
{
    QFETCH(QString, settingsEngine);
    QFETCH(QString, ledgerEngine);
    VCAT_REQUIRE_ENGINE(vcat::data::Engine::Sqlite);
    if (settingsEngine == QLatin1String("postgresql") || ledgerEngine == QLatin1String("postgresql"))
        VCAT_REQUIRE_ENGINE(vcat::data::Engine::Postgres);
    const QString settingsUrl = NewLedger(settingsEngine);
    const QString ledgerUrl = NewLedger(ledgerEngine);
    QVERIFY(!settingsUrl.isEmpty() && !ledgerUrl.isEmpty());
    auto settings = vcat::data::SqlDatabase::Open(settingsUrl);
    // This leaves the settings ledger's 收 taking only 1002. The voucher debits 1001, so judging it
    // by these tables would refuse it.
    settings->Execute(QStringLiteral("DELETE FROM dsigns WHERE csign = ? AND ccode = ?"), {"收", "1001"});
    // Points the settings ledger at the other ledger, so the command should read categories from
    // there and book there.
    settings->Execute(QStringLiteral("UPDATE sys_accountset SET cLedgerUrl = ?"), {ledgerUrl});
    const QString csv = WriteCsv("1,收,1,2026-01-05,1001,货款,500,\n1,收,1,2026-01-05,6001,货款,,500\n");
    QVERIFY(!csv.isEmpty());

    // Only the settings ledger is named on the command line.
    const HostRun run = HostRun::Start({"book", "--ledger", settingsUrl, "--csv", csv}, HostRun::Environment(m_dir.path()));

    QCOMPARE(run.err, QStringList{});
    QCOMPARE(run.out, QStringList{QStringLiteral("已记 1 张凭证（2 行分录），未记 0 张")});
    QCOMPARE(run.exitCode, 0);
    auto ledger = vcat::data::SqlDatabase::Open(ledgerUrl);
    // The booking landed in the named ledger, and the settings ledger received none.
    QCOMPARE(Stored(*ledger), (QStringList{"收 1 1 1 1001", "收 1 1 2 6001"}));
    QCOMPARE(Stored(*settings), QStringList{});
}

void BookTest::bookSendsThePasswordToTheNamedServer_data()
{
    QTest::addColumn<QString>("variable");
    QTest::newRow("VCAT_PG_PASSWORD") << QStringLiteral("VCAT_PG_PASSWORD");
    QTest::newRow("the client library's PGPASSWORD") << QStringLiteral("PGPASSWORD");
}

// The server on the command line is the operator's: book sends it their password as every other
// command does. The stand-in server asks for it, records it and refuses the login.
void BookTest::bookSendsThePasswordToTheNamedServer()
{
    QFETCH(QString, variable);
    vcat::test::FakePgServer server;
    QProcessEnvironment env = HostRun::Environment(m_dir.path());
    // These variables are cleared, so the one inserted below is the only source of a password.
    for (const char *name : {"VCAT_PG_PASSWORD", "PGPASSWORD", "PGSERVICE", "PGSERVICEFILE", "PGSSLMODE"})
        env.remove(QString::fromLatin1(name));
    // PGPASSFILE points at a path that does not exist, so no password file can answer for the
    // chosen variable.
    env.insert(QStringLiteral("PGPASSFILE"), QStringLiteral("/nonexistent/pgpass"));
    env.insert(variable, QStringLiteral("pw-book"));
    const QString csv = WriteCsv("1,收,1,2026-01-05,1001,货款,500,\n1,收,1,2026-01-05,6001,货款,,500\n");

    const HostRun run = HostRun::Start({"book", "--ledger", server.Url(QStringLiteral("clerk")), "--csv", csv}, env);

    // The server received exactly one password, and it is the one from the chosen variable.
    QCOMPARE(server.Passwords(), QByteArrayList{"pw-book"});
    // The server refuses the login, so the command exits with 1 and books nothing.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.size(), 1);
    // The error must not claim that no password was sent.
    QVERIFY2(!run.err.first().contains(QStringLiteral("未发送密码")), qPrintable(run.err.first()));
}

void BookTest::parallelRunsBookEachNumberOnce_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

// Two operators book the same file at once. Every voucher number ends up booked once, by one
// of them, and the other names it as already booked: no number is stored twice, none lost.
void BookTest::parallelRunsBookEachNumberOnce()
{
    QFETCH(QString, engine);
    VCAT_REQUIRE_ENGINE(engine == QLatin1String("sqlite") ? vcat::data::Engine::Sqlite : vcat::data::Engine::Postgres);
    const QString url = NewLedger(engine);
    QVERIFY(!url.isEmpty());
    auto db = vcat::data::SqlDatabase::Open(url);
    // Adds the category 记 with no dsigns rows, so all 3000 balanced vouchers are expected to book.
    db->Execute(QStringLiteral("INSERT INTO dsign (csign, isignseq, ctext, itype) VALUES (?, ?, ?, ?)"), {"记", 3, "记账凭证", 0});
    constexpr int kVouchers = 3000;
    QByteArray rows;
    for (int n = 1; n <= kVouchers; ++n) {
        const QByteArray number = QByteArray::number(n);
        rows += "1,记," + number + ",2026-01-05,1001,收款,10,\n1,记," + number + ",2026-01-05,6001,收款,,10\n";
    }
    const QString csv = WriteCsv(rows);
    QVERIFY(!csv.isEmpty());
    const QProcessEnvironment env = HostRun::Environment(m_dir.path());
    const QStringList args{"book", "--ledger", url, "--csv", csv};

    QProcess first;
    QProcess second;
    // Both processes start before either is waited on, so they run at the same time.
    HostRun::Launch(first, args, env);
    HostRun::Launch(second, args, env);
    const HostRun runs[] = {HostRun::Finish(first), HostRun::Finish(second)};

    QMap<int, int> refusals; // number -> times refused
    for (const HostRun &run : runs) {
        QCOMPARE(run.err, QStringList{});
        QVERIFY2(run.exitCode == 0 || run.exitCode == 4, qPrintable(QString::number(run.exitCode)));
        QVERIFY(!run.out.isEmpty());
        // Every line but the last is a refusal; the last is the summary.
        const QStringList refused = run.out.mid(0, run.out.size() - 1);
        QCOMPARE(run.exitCode == 4, !refused.isEmpty());
        // The summary must match the refusals: a run that refused 1200 numbers booked 1800
        // vouchers with 3600 lines.
        QCOMPARE(run.out.last(), QStringLiteral("已记 %1 张凭证（%2 行分录），未记 %3 张")
                                     .arg(kVouchers - refused.size())
                                     .arg(2 * (kVouchers - refused.size()))
                                     .arg(refused.size()));
        for (const QString &line : refused) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 4);
            QCOMPARE(fields.at(3), QStringLiteral("第 1 期 记 字 %1 号凭证已经记账").arg(fields.at(2)));
            // Counts how often each number was refused across both runs.
            ++refusals[fields.at(2).toInt()];
        }
    }
    // All 3000 numbers are present, from 1 to 3000, and each was refused exactly once, so each was
    // booked by exactly one run.
    QCOMPARE(refusals.size(), kVouchers);
    QCOMPARE(refusals.firstKey(), 1);
    QCOMPARE(refusals.lastKey(), kVouchers);
    QCOMPARE(refusals.values().count(1), kVouchers);
    // The table holds 6000 lines under 6000 distinct keys, so no line was stored twice.
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT count(*) FROM GL_accvouch")).toInt(), 2 * kVouchers);
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT iperiod, csign, ino_id, inid "
                                           "FROM GL_accvouch) v")).toInt(),
             2 * kVouchers);
}

// The file is read twice (checked, then booked): a pipe cannot be, and is refused before it is read.
void BookTest::pipeIsRefused()
{
    const QProcessEnvironment env = HostRun::Environment(m_dir.path());
    // A plain ledger without categories is enough, because the input is refused before any voucher
    // is judged.
    const QString url = HostRun::InitLedger(QStringLiteral("sqlite"), QStringLiteral("pipe"), QString(), m_dir.path(), env);
    QVERIFY(!url.isEmpty());
    QProcess process;
    HostRun::Launch(process, {"book", "--ledger", url, "--csv", "/dev/stdin"}, env);
    // Closing the write channel gives the child end of input, in case it reads.
    process.write(kHeader + "1,收,1,2026-01-05,1001,收款,10,\n1,收,1,2026-01-05,6001,收款,,10\n");
    process.closeWriteChannel();
    const HostRun run = HostRun::Finish(process);

    QCOMPARE(run.exitCode, 2);
    // Compares raw bytes, so the message and its single trailing newline must match exactly.
    QCOMPARE(run.errBytes,
             QStringLiteral("vcatset: /dev/stdin：不是普通文件（要读两遍：先检查，再记账），请先存成文件\n").toUtf8());
    auto db = vcat::data::SqlDatabase::Open(url);
    QCOMPARE(Stored(*db), QStringList{});
}

namespace {

QByteArray Gbk(const QString &text)
{
    // Encodes the header and rows as GB18030, as a spreadsheet on a Chinese system saves them.
    QStringEncoder gb18030("GB18030");
    return gb18030.encode(text);
}

} // namespace

void BookTest::wholeFile_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("options"); // after --csv FILE
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err"); // what the one stderr line says after the file name
    QTest::addColumn<QStringList>("stored");

    const QString rows = QStringLiteral("1,收,1,2026-01-05,1001,货款,500,\n1,收,1,2026-01-05,6001,货款,,500\n");
    const QByteArray utf8 = kHeader + rows.toUtf8();
    // What a spreadsheet on a Chinese system saves as "CSV（逗号分隔）": GB18030, CRLF.
    const QByteArray gbk = Gbk(QString::fromUtf8(kHeader) + rows).replace("\n", "\r\n");
    const QStringList booked{"收 1 1 1 1001", "收 1 1 2 6001"};
    const QString header = QStringLiteral("缺少标题行：第一行要是“期间,类别字,凭证号,日期,科目,摘要,借方,贷方”");
    for (const char *e : {"sqlite", "postgresql"}) {
        const QString engine = QString::fromLatin1(e);
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(engine + QLatin1Char('/') + QLatin1String(name))) << engine;
        };
        // No --encoding is given, so the command must recognise GB18030 from the first line.
        row("GB18030, found by itself") << QStringList{} << gbk << 0 << QString() << booked;
        row("GB18030, as told") << QStringList{"--encoding", "gb18030"} << gbk << 0 << QString() << booked;
        // GBK is the name a bookkeeper knows; GB18030 reads every GBK file alike.
        row("GBK, as told") << QStringList{"--encoding", "GBK"} << gbk << 0 << QString() << booked;
        row("GB18030 told to be UTF-8") << QStringList{"--encoding", "UTF-8"} << gbk << 2
                                        << QStringLiteral("第 1 行：不是有效的 UTF-8 文字") << QStringList{};
        row("UTF-8 told to be GB18030") << QStringList{"--encoding", "gb18030"} << utf8 << 2
                                        << QStringLiteral("第 1 行：不是有效的 GB18030 文字") << QStringList{};
        // A UTF-8 byte-order mark does not override an explicit GB18030.
        row("UTF-8 with its mark told to be GB18030")
            << QStringList{"--encoding", "gb18030"} << QByteArray("\xEF\xBB\xBF") + utf8 << 2
            << QStringLiteral("第 1 行：不是有效的 GB18030 文字") << QStringList{};
        row("GB18030 with a line that is no text")
            << QStringList{} << gbk + "1,\xCA\xD5,2,2026-01-05,1001,\x80\x80,10,\r\n" << 2
            << QStringLiteral("第 4 行：不是有效的 GB18030 文字（按第 1 行认定本文件是 GB18030）") << QStringList{};
        // With no encoding given and a first line that neither decodes, both are named.
        row("a first line in neither encoding")
            << QStringList{} << QByteArray("\xFF\xFE\xFF") + utf8 << 2
            << QStringLiteral("第 1 行：既不是有效的 UTF-8 文字，也不是有效的 GB18030 文字") << QStringList{};
        // Without a header, the first voucher line is refused as a missing header rather than
        // booked.
        row("no header: the first voucher line is not taken for it")
            << QStringList{} << rows.toUtf8() << 2 << QStringLiteral("第 1 行：") + header << QStringList{};
        row("a header of other names")
            << QStringList{} << QByteArray("period,sign,no,date,account,digest,debit,credit\n") + rows.toUtf8() << 2
            << QStringLiteral("第 1 行：") + header << QStringList{};
        // An empty file and a header-only file each get their own message.
        row("an empty file") << QStringList{} << QByteArray() << 2 << QStringLiteral("文件是空的，没有标题行和凭证分录")
                             << QStringList{};
        row("only the header") << QStringList{} << kHeader << 2 << QStringLiteral("只有标题行，没有凭证分录")
                               << QStringList{};
    }
}

// The file as a spreadsheet saved it, header and encoding included.
void BookTest::wholeFile()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, file);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(QStringList, stored);
    VCAT_REQUIRE_ENGINE(engine == QLatin1String("sqlite") ? vcat::data::Engine::Sqlite : vcat::data::Engine::Postgres);
    const QString url = NewLedger(engine);
    QVERIFY(!url.isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("whole%1.csv").arg(++m_files));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // GB18030 keeps ASCII digits as single bytes, so the year rewrite works on both encodings.
    QCOMPARE(out.write(file.replace("2026", ThisYear())), file.size());
    out.close();

    const HostRun run = HostRun::Start(QStringList{"book", "--ledger", url, "--csv", path} + options,
                                       HostRun::Environment(m_dir.path()));

    QCOMPARE(run.exitCode, exitCode);
    if (err.isEmpty()) {
        QCOMPARE(run.err, QStringList{});
        // Cases that book print only the summary, since no voucher is refused here.
        QCOMPARE(run.out, QStringList{Summary(stored, 0)});
    } else {
        QCOMPARE(run.err, QStringList{QStringLiteral("vcatset: %1：%2").arg(path, err)});
        QCOMPARE(run.out, QStringList{});
    }
    auto db = vcat::data::SqlDatabase::Open(url);
    QCOMPARE(Stored(*db), stored);
}

void BookTest::notAVoucherFile_data()
{
    // {dir} is replaced with the test folder when the row runs.
    QTest::addColumn<QString>("path"); // {dir}: the test's folder
    QTest::addColumn<QString>("err");
    QTest::newRow("a file that does not exist") << QStringLiteral("{dir}/none.csv") << QStringLiteral("文件不存在");
    QTest::newRow("a link to nothing") << QStringLiteral("{dir}/dangling.csv") << QStringLiteral("链接指向的文件不存在");
    QTest::newRow("a folder") << QStringLiteral("{dir}") << QStringLiteral("是文件夹，不是凭证文件");
    // /proc files report a size of zero yet yield text, so they are refused as not regular files.
    QTest::newRow("a file of /proc: no size, yet text")
        << QStringLiteral("/proc/self/status") << QStringLiteral("不是普通文件（要读两遍：先检查，再记账），请先存成文件");
    QTest::newRow("a device") << QStringLiteral("/dev/null")
                              << QStringLiteral("不是普通文件（要读两遍：先检查，再记账），请先存成文件");
}

// What cannot be a voucher file is refused in the user's words (none of the C library's
// English), exit 2, nothing booked.
void BookTest::notAVoucherFile()
{
    QFETCH(QString, path);
    QFETCH(QString, err);
    const QString url = NewLedger(QStringLiteral("sqlite"));
    QVERIFY(!url.isEmpty());
    // Creates a link to none.csv, which is never created. Later rows find the link already there,
    // and it stays dangling.
    QFile::link(m_dir.filePath(QStringLiteral("none.csv")), m_dir.filePath(QStringLiteral("dangling.csv")));
    path.replace(QStringLiteral("{dir}"), m_dir.path());

    const HostRun run = HostRun::Start({"book", "--ledger", url, "--csv", path}, HostRun::Environment(m_dir.path()));

    QCOMPARE(run.exitCode, 2);
    // Each message is the program's own text after the path, with exit 2 and no stdout.
    QCOMPARE(run.err, QStringList{QStringLiteral("vcatset: %1：%2").arg(path, err)});
    QCOMPARE(run.out, QStringList{});
    auto db = vcat::data::SqlDatabase::Open(url);
    QCOMPARE(Stored(*db), QStringList{});
}

// The tests need no GUI, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(BookTest)
#include "tst_book.moc"
