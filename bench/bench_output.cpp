#include "DemoLedger.h"
#include "HeadlessOutput.h"
#include "LedgerSession.h"
#include "PrintGrid.h"
#include "PairRounds.h"
#include "PrintListing.h"
#include "basVcat.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <malloc.h>
#include <utility>
#include <vector>

using namespace vcat;
using vcat::bench::ReportPair;
using vcat::bench::Timed;

namespace {

constexpr int kCategories = 1000;

// A SQLite demo ledger with 1,000 categories, every other one restricted to three codes,
// installed as gLedger; its report database in the same folder.
struct OutputLedger {
    QTemporaryDir folder;
    ledger::LedgerSession session;
    std::vector<QStringList> rows; // the listing with its header row, read once for the floors

    OutputLedger()
    {
        qputenv("VCAT_REPORT_DIR", folder.path().toUtf8());
        const QString url = folder.filePath(QStringLiteral("ledger.db"));
        auto db = ledger::CreateDemoLedger(url, ledger::DemoKind::Empty);
        db->BeginTrans();
        for (int c = 0; c < kCategories; ++c) {
            const QString sign = QStringLiteral("C%1").arg(c, 4, 10, QLatin1Char('0'));
            const bool restricted = c % 2 == 1;
            db->Execute(QStringLiteral("insert into dsign (csign, isignseq, ctext, itype) values (?, ?, ?, ?)"),
                        {sign, c + 1, QStringLiteral("凭证类别%1").arg(c), restricted ? QVariant(1 + c % 4) : QVariant(0)});
            for (int k = 0; restricted && k < 3; ++k)
                db->Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?, ?)"),
                            {sign, QString::number(1003 - k)});
        }
        db->CommitTrans();
        db.reset();
        session = ledger::OpenSession(url, ledger::Demo::Operator, QDate(2003, 5, 7));
        basVcat::SetLedger(session.ledger);
        PrintGrid grid;
        FillPrintGrid(grid);
        for (int r = 0; r < grid.Rows(); ++r)
            rows.push_back(grid.RowCells(r));
    }
    ~OutputLedger() { basVcat::ReleaseEditorState(); }

    QString File(const char *name) const { return folder.filePath(QLatin1String(name)); }
    // The connection the export reads through, for the floors' own statements.
    QSqlDatabase Db() const
    {
        return std::dynamic_pointer_cast<data::SqlDatabase>(session.ledger->LedgerDatabase())->Connection();
    }
};

OutputLedger &Ledger()
{
    static OutputLedger ledger;
    return ledger;
}

const QString kTemplates = QStringLiteral(VCAT_TEMPLATE_DIR);

// The print: listing from storage, head table, templates, pages, PDF file.
void PrintPdf(const OutputLedger &ledger)
{
    QStringList lines;
    if (!PrintListingToPdf(kTemplates, ledger.File("listing.pdf"), lines))
        std::fprintf(stderr, "vcat_bench_output: nothing printed\n");
}

// The floor: the same rows, already in memory, as a table of a QTextDocument printed to PDF.
void PrintTextDocument(const OutputLedger &ledger)
{
    QString html = QStringLiteral("<h2 align=center>凭证类别</h2><table border=1 cellspacing=0>");
    for (const QStringList &row : ledger.rows)
        html += QStringLiteral("<tr><td>") + row.join(QStringLiteral("</td><td>")).toHtmlEscaped()
                + QStringLiteral("</td></tr>");
    html += QStringLiteral("</table>");
    QTextDocument document;
    document.setHtml(html);
    QPdfWriter writer(ledger.File("floor.pdf"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    document.print(&writer);
}

void ListingToPdf(benchmark::State &state)
{
    OutputLedger &ledger = Ledger();
    ReportPair(state, 6, Timed([&ledger] { PrintPdf(ledger); }), Timed([&ledger] { PrintTextDocument(ledger); }));
    state.counters["categories"] = kCategories;
}

// The export: listing from storage, column definition, workbook written and renamed.
void ExportXlsx(const OutputLedger &ledger)
{
    QStringList lines;
    if (!ExportListingToFile(ledger.File("listing.xlsx"), ExportFormat::Xlsx, lines))
        std::fprintf(stderr, "vcat_bench_output: nothing exported\n");
}

// The floor's read: one plain SELECT of categories and codes, in the listing's order, handed
// on row by row as the four cells the listing shows.
template <typename Visit>
void ReadListingByHand(const QSqlDatabase &db, Visit visit)
{
    static const QString types[] = {QStringLiteral("无限制"), QStringLiteral("借方必有"), QStringLiteral("贷方必有"),
                                    QStringLiteral("凭证必无"), QStringLiteral("凭证必有")};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select d.csign, d.ctext, d.itype, s.ccode from dsign d left join dsigns s "
                               "on s.csign = d.csign and d.itype between 1 and 4 order by d.isignseq, d.csign, s.ccode")))
        std::fprintf(stderr, "vcat_bench_output: %s\n", qPrintable(q.lastError().text()));
    QString cells[4];
    bool open = false;
    while (q.next()) {
        const QString sign = q.value(0).toString();
        if (!open || sign != cells[0]) {
            if (open)
                visit(cells);
            const int type = q.value(2).toInt();
            cells[0] = sign;
            cells[1] = q.value(1).toString();
            cells[2] = types[type >= 0 && type <= 4 ? type : 0];
            cells[3].clear();
            open = true;
        }
        if (!q.value(3).isNull()) {
            if (!cells[3].isEmpty())
                cells[3] += QLatin1Char(',');
            cells[3] += q.value(3).toString();
        }
    }
    if (open)
        visit(cells);
}

// The floor: the rows read by one plain SELECT, written by libxlsxwriter as the same cells with
// the same widths and bold captions, straight to the file.
void WriteXlsxByHand(const OutputLedger &ledger)
{
    const QByteArray path = QFile::encodeName(ledger.File("floor.xlsx"));
    const double widths[] = {4, 16, 12, 60};
    lxw_workbook *workbook = workbook_new(path.constData());
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    for (lxw_col_t c = 0; c < 4; ++c) {
        worksheet_set_column(sheet, c, c, widths[c], nullptr);
        worksheet_write_string(sheet, 0, c, ledger.rows[0].at(int(c)).toUtf8().constData(), bold);
    }
    lxw_row_t r = 0;
    ReadListingByHand(ledger.Db(), [sheet, &r](const QString *cells) {
        ++r;
        for (lxw_col_t c = 0; c < 4; ++c) {
            if (!cells[c].isEmpty())
                worksheet_write_string(sheet, r, c, cells[c].toUtf8().constData(), nullptr);
        }
    });
    workbook_close(workbook);
}

// The floor must write what the export writes: the same cells, read its own way.
bool FloorReadsTheListing(const OutputLedger &ledger)
{
    std::vector<QStringList> rows{ledger.rows.front()};
    ReadListingByHand(ledger.Db(), [&rows](const QString *cells) { rows.push_back({cells[0], cells[1], cells[2], cells[3]}); });
    return rows == ledger.rows;
}

void ListingToXlsx(benchmark::State &state)
{
    OutputLedger &ledger = Ledger();
    if (!FloorReadsTheListing(ledger)) {
        state.SkipWithError("the floor reads other cells than the listing");
        return;
    }
    ReportPair(state, 40, Timed([&ledger] { ExportXlsx(ledger); }), Timed([&ledger] { WriteXlsxByHand(ledger); }));
    state.counters["categories"] = kCategories;
}

// The same pair with the C library told to keep freed heap memory. libxlsxwriter deflates every
// part of a workbook with a fresh 256 KiB zlib state; when that state lies at the top of the heap,
// freeing it gives the memory back to the system and the next part faults it in again, about
// twenty times a workbook. Which side pays depends on what the other left in the heap before it,
// so this run shows the two with that cost taken out for both. Runs last: the setting stays.
void ListingToXlsxHeapKept(benchmark::State &state)
{
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    ListingToXlsx(state);
}

// What the export reads before it writes: the listing rebuilt from storage.
void FillListing(benchmark::State &state)
{
    Ledger();
    PrintGrid grid;
    for (auto _ : state)
        FillPrintGrid(grid);
    state.counters["categories"] = kCategories;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("FillPrintGrid/1000", FillListing)->Unit(benchmark::kMillisecond)->Iterations(10);
    // Subject and floor alternate round by round (ReportPair), each pair in one iteration.
    using Run = void (*)(benchmark::State &);
    for (const auto &[name, run] : {std::pair<const char *, Run>{"ListingToPdf/1000", ListingToPdf},
                                    std::pair<const char *, Run>{"ListingToXlsx/1000", ListingToXlsx},
                                    std::pair<const char *, Run>{"ListingToXlsx/1000/heap-kept", ListingToXlsxHeapKept}})
        benchmark::RegisterBenchmark(name, run)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
