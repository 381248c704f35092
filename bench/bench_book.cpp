// `vcatset book`'s booking of 1,000,000 voucher lines from CSV against a floor that inserts the
// same rows with one prepared statement, in the same transaction batches, checking nothing; and
// the peak memory of `vcatset book` on a file of twice as many lines against that file.
#include "ChildProcess.h"
#include "CsvBooking.h"
#include "CsvReader.h"
#include "DemoLedger.h"
#include "PairRounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>

using namespace vcat;
using vcat::bench::PeakMiB;
using vcat::bench::ReportPair;
using vcat::bench::Timed;

namespace {

// 250,000 vouchers of four lines make the 1,000,000 lines of the main file; the second file has
// twice as many.
constexpr int kVouchers = 250000;
constexpr int kLinesPerVoucher = 4;
// As the booking commits: so many vouchers' lines a transaction.
constexpr int kLinesPerTransaction = 1000 * kLinesPerVoucher;

// Each category's four accounts (debit 100; credits 50, 30, 20), keeping its rule.
struct Sample {
    const char *sign;
    // Line k of a voucher uses accounts[k].
    const char *accounts[kLinesPerVoucher];
};
const Sample kSamples[] = {
    {"收", {"100201", "6001", "1122", "222101"}},
    {"付", {"6602", "100201", "2202", "222101"}},
    {"转", {"6401", "1405", "2202", "222101"}},
    {"记", {"6602", "1001", "2202", "2241"}},
};
// kAmounts[k] gives the debit and credit cells of line k; the 100 debit balances 50 + 30 + 20, and
// an empty cell parses as 0.
const char *const kAmounts[kLinesPerVoucher][2] = {{"100", ""}, {"", "50"}, {"", "30"}, {"", "20"}};

// Exits the whole process with 1, so no figures are reported from a run that went wrong.
void Fail(const QString &what)
{
    std::fprintf(stderr, "bench_book: %s\n", qPrintable(what));
    std::exit(1);
}

// The calendar the written dates fall in: 2026, a period a month.
ledger::PeriodCalendar Calendar()
{
    // Each period runs from the first of the month to the day before the next first; for February
    // that is 1 to 28 February.
    QList<std::pair<QDate, QDate>> periods;
    for (int month = 1; month <= 12; ++month)
        periods.append({QDate(2026, month, 1), QDate(2026, month, 1).addMonths(1).addDays(-1)});
    return ledger::PeriodCalendar(2026, periods);
}

// Voucher v: category v % 4, every (period, category) numbered 1, 2, ...
void WriteCsv(const QString &path, int vouchers)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Fail(file.errorString());
    // The header row; Floor reads it first and discards it.
    QByteArray chunk = "期间,类别字,凭证号,日期,科目,摘要,借方,贷方\n";
    for (int v = 0; v < vouchers; ++v) {
        const Sample &s = kSamples[v % 4];
        // The category cycles every voucher and the period every four vouchers over 12 months. A
        // (period, category) pair recurs every 48 vouchers, so v / 48 + 1 numbers it 1, 2, ...: v
        // = 0 and v = 48 are category 0, period 1, numbers 1 and 2.
        const int period = 1 + (v / 4) % 12;
        const QByteArray key = QByteArray::number(period) + ',' + s.sign + ',' + QByteArray::number(v / 48 + 1) + ','
                               + QDate(2026, period, 15).toString(Qt::ISODate).toLatin1() + ',';
        for (int k = 0; k < kLinesPerVoucher; ++k)
            chunk += key + s.accounts[k] + ",摘要," + kAmounts[k][0] + ',' + kAmounts[k][1] + '\n';
        // Flushing past 1 MiB keeps the buffer bounded; the final write flushes the rest.
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

// A ledger connection and the CSV it books, one per url.
struct BookLedger {
    std::shared_ptr<data::SqlDatabase> db;
    QString csv;

    void Empty()
    {
        // TRUNCATE on PostgreSQL, DELETE on SQLite.
        db->Execute(db->engine() == data::Engine::Postgres ? QStringLiteral("TRUNCATE GL_accvouch")
                                                           : QStringLiteral("DELETE FROM GL_accvouch"));
    }
    qint64 Lines() { return db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM GL_accvouch")).toLongLong(); }

    void Book()
    {
        // Any voucher the booking rejects aborts the run through Fail, with its reason.
        const ledger::CsvBookingResult r =
            ledger::BookCsvFile(*db, csv, Calendar(), CsvReader::Encoding::Utf8,
                                [](const ledger::Voucher &, const QString &why) { Fail(why); });
        if (!r.fileError.isEmpty())
            Fail(r.fileError);
    }

    // The same rows, parsed from the same file, each inserted by one prepared statement.
    void Floor()
    {
        QFile file(csv);
        if (!file.open(QIODevice::ReadOnly))
            Fail(file.errorString());
        CsvReader reader(file);
        QStringList cells;
        reader.Next(cells);
        QSqlQuery insert(db->Connection());
        insert.prepare(QStringLiteral("INSERT INTO GL_accvouch (iperiod, ino_id, inid, dbill_date, csign, isignseq, "
                                      "cdigest, ccode, md, mc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The line count runs across the whole file, so inid = line % 4 + 1 is only right because
        // every voucher's four lines are consecutive.
        int line = 0;
        db->BeginTrans();
        while (reader.Next(cells)) {
            insert.bindValue(0, cells[0].toInt());
            insert.bindValue(1, cells[2].toInt());
            insert.bindValue(2, line % kLinesPerVoucher + 1);
            insert.bindValue(3, QDate::fromString(cells[3], Qt::ISODate));
            insert.bindValue(4, cells[1]);
            // Cells are mapped by position: period, number, date, sign, digest, account, debit,
            // credit; isignseq is fixed at 1.
            insert.bindValue(5, 1);
            insert.bindValue(6, cells[5]);
            insert.bindValue(7, cells[4]);
            insert.bindValue(8, cells[6].toDouble());
            insert.bindValue(9, cells[7].toDouble());
            if (!insert.exec())
                Fail(insert.lastError().text());
            // A commit after every 4,000 lines; the final commit closes the last, possibly empty,
            // batch.
            if (++line % kLinesPerTransaction == 0) {
                db->CommitTrans();
                db->BeginTrans();
            }
        }
        db->CommitTrans();
    }
};

std::map<QString, BookLedger> &Ledgers()
{
    static std::map<QString, BookLedger> ledgers;
    return ledgers;
}

BookLedger &LedgerFor(const QString &url, const QString &csv)
{
    // operator[] creates an empty entry, so a null db marks first use; csv is stored only then.
    BookLedger &l = Ledgers()[url];
    if (!l.db) {
        l.db = ledger::CreateDemoLedger(url, ledger::DemoKind::Empty);
        l.csv = csv;
        const QString insert = QStringLiteral("INSERT INTO dsign (cSign, isignseq, ctext, itype) VALUES (?, ?, ?, ?)");
        // The first three categories take types 1, 2 and 3, and the fourth type 0.
        for (int i = 0; i < 4; ++i)
            l.db->Execute(insert, {QString::fromUtf8(kSamples[i].sign), i + 1, QStringLiteral("类别"), i == 3 ? 0 : i + 1});
        // Only the first three categories get restricted codes 1001 and 1002.
        for (int i = 0; i < 3; ++i) {
            for (const char *code : {"1001", "1002"})
                l.db->Execute(QStringLiteral("INSERT INTO dsigns (cSign, cCode) VALUES (?, ?)"),
                              {QString::fromUtf8(kSamples[i].sign), QString::fromLatin1(code)});
        }
    }
    return l;
}

void BookAgainstFloor(benchmark::State &state, QString url, QString csv)
{
    BookLedger &ledger = LedgerFor(url, csv);
    // Both sides book every line before anything is timed.
    for (auto side : {&BookLedger::Book, &BookLedger::Floor}) {
        // Each side starts on an empty table and must leave exactly 1,000,000 lines, or the run
        // fails before any timing.
        ledger.Empty();
        (ledger.*side)();
        if (ledger.Lines() != qint64(kVouchers) * kLinesPerVoucher)
            Fail(QStringLiteral("%1 lines booked").arg(ledger.Lines()));
    }
    // Three rounds; emptying the table before every measurement gives each booking the same
    // starting point.
    ReportPair(state, 3, Timed([&] { ledger.Book(); }), Timed([&] { ledger.Floor(); }), [&] { ledger.Empty(); });
    state.counters["lines"] = double(kVouchers) * kLinesPerVoucher;
}

// Streamed, not read whole: the peak of the whole program does not grow with the file. (SQLite's
// page cache, 64 MiB at most, fills on the way; both files make a ledger larger than that.)
void MemoryAgainstHalf(benchmark::State &state, QString url, QString csv, QString twice)
{
    BookLedger &ledger = LedgerFor(url, csv);
    // Each Measure runs vcatset book in a child process, so only the child's memory is counted.
    // Afterwards it checks the line count through this process's own connection.
    const auto peakOf = [url, &ledger](const QString &file, qint64 lines) {
        return [url, file, lines, &ledger] {
            const double mib = PeakMiB(QStringLiteral(VCATSET_EXE),
                                       {QStringLiteral("book"), QStringLiteral("--ledger"), url, QStringLiteral("--csv"), file});
            if (ledger.Lines() != lines)
                Fail(QStringLiteral("%1 lines booked from %2").arg(ledger.Lines()).arg(file));
            return mib;
        };
    };
    const qint64 lines = qint64(kVouchers) * kLinesPerVoucher;
    // The subject is the file of 2,000,000 lines and the floor the 1,000,000-line file, with peaks
    // reported in MiB.
    ReportPair(state, 2, peakOf(twice, 2 * lines), peakOf(csv, lines), [&] { ledger.Empty(); }, "MiB");
}

void Register(const QString &engine, const QString &url, const QString &csv, const QString &twice)
{
    // One iteration with manual time, so the reported time is the ReportPair run.
    benchmark::RegisterBenchmark(("BookCsv/" + engine.toStdString() + "/1M").c_str(), BookAgainstFloor, url, csv)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BookMemory/" + engine.toStdString() + "/2M-vs-1M").c_str(), MemoryAgainstHalf,
                                 url, csv, twice)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char *argv[])
{
    // The QCoreApplication must exist before any Qt SQL use, and Initialize removes the
    // benchmark's own flags from argv.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    const QString csv = QDir(folder.path()).filePath(QStringLiteral("vouchers.csv"));
    const QString twice = QDir(folder.path()).filePath(QStringLiteral("vouchers-twice.csv"));
    // Both files are written once, before any benchmark, and vanish with the temporary folder when
    // main returns.
    WriteCsv(csv, kVouchers);
    WriteCsv(twice, 2 * kVouchers);
    Register(QStringLiteral("sqlite"), QDir(folder.path()).filePath(QStringLiteral("book.db")), csv, twice);
    const QString server = qEnvironmentVariable("VCAT_TEST_PG_URL");
    if (server.isEmpty()) {
        std::fprintf(stderr, "vcat_bench_book: VCAT_TEST_PG_URL not set, PostgreSQL skipped\n");
    } else {
        QUrl pg(server);
        // The database name carries the process id, as a database of its own on the server.
        pg.setPath(QStringLiteral("/vcat_bench_book_%1").arg(QCoreApplication::applicationPid()));
        Register(QStringLiteral("postgres"), pg.toString(), csv, twice);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The connections close while Qt SQL is still there.
    Ledgers().clear();
    return 0;
}
