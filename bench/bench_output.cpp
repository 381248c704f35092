#include "DemoLedger.h"
#include "HeadlessOutput.h"
#include "LedgerSession.h"
#include "PrintGrid.h"
#include "PrintListing.h"
#include "basVcat.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <vector>

using namespace vcat;

namespace {

constexpr int kCategories = 1000;

// A SQLite demo ledger with 1,000 categories, every other one restricted to three codes,
// installed as gLedger; its report database in the same folder.
struct OutputLedger {
    QTemporaryDir folder;
    ledger::LedgerSession session;
    std::vector<QStringList> rows; // the listing below its header, read once for the floors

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
};

OutputLedger &Ledger()
{
    static OutputLedger ledger;
    return ledger;
}

const QString kTemplates = QStringLiteral(VCAT_TEMPLATE_DIR);

// The print: listing from storage, head table, templates, pages, PDF file.
void ListingToPdf(benchmark::State &state)
{
    OutputLedger &ledger = Ledger();
    QStringList lines;
    for (auto _ : state) {
        if (!PrintListingToPdf(kTemplates, ledger.File("listing.pdf"), lines))
            state.SkipWithError("nothing printed");
    }
    state.counters["categories"] = kCategories;
}

// The floor: the same rows, already in memory, as a table of a QTextDocument printed to PDF.
void TextDocumentFloor(benchmark::State &state)
{
    OutputLedger &ledger = Ledger();
    for (auto _ : state) {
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
    state.counters["categories"] = kCategories;
}

// The export: listing from storage, column definition, workbook written and renamed.
void ListingToXlsx(benchmark::State &state)
{
    OutputLedger &ledger = Ledger();
    QStringList lines;
    for (auto _ : state) {
        if (!ExportListingToFile(ledger.File("listing.xlsx"), ExportFormat::Xlsx, lines))
            state.SkipWithError("nothing exported");
    }
    state.counters["categories"] = kCategories;
}

// The floor: libxlsxwriter writing the same cells, already in memory, straight to the file.
void XlsxWriterFloor(benchmark::State &state)
{
    OutputLedger &ledger = Ledger();
    const QByteArray path = QFile::encodeName(ledger.File("floor.xlsx"));
    const double widths[] = {4, 16, 12, 60};
    for (auto _ : state) {
        lxw_workbook *workbook = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
        lxw_format *bold = workbook_add_format(workbook);
        format_set_bold(bold);
        for (lxw_col_t c = 0; c < 4; ++c)
            worksheet_set_column(sheet, c, c, widths[c], nullptr);
        for (size_t r = 0; r < ledger.rows.size(); ++r) {
            for (int c = 0; c < 4; ++c) {
                const QString &cell = ledger.rows[r].at(c);
                if (!cell.isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.toUtf8().constData(),
                                           r == 0 ? bold : nullptr);
            }
        }
        workbook_close(workbook);
    }
    state.counters["categories"] = kCategories;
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
    // Subject and floor alternate, so that neither always meets the other's leftovers.
    for (int pass = 0; pass < 3; ++pass) {
        benchmark::RegisterBenchmark("ListingToPdf/1000", ListingToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark("TextDocumentFloor/1000", TextDocumentFloor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    for (int pass = 0; pass < 3; ++pass) {
        benchmark::RegisterBenchmark("ListingToXlsx/1000", ListingToXlsx)->Unit(benchmark::kMillisecond)->Iterations(10);
        benchmark::RegisterBenchmark("XlsxWriterFloor/1000", XlsxWriterFloor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    }
    benchmark::RegisterBenchmark("FillPrintGrid/1000", FillListing)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
