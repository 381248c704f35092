/*
 * Checks the category listing on its way from stored rows to printed and exported output.
 * FillPrintGrid turns the stored categories into a four-column PrintGrid, and CreateTbl writes the
 * head values into a report table named by the ledger and sets up a ReportPrinter.
 * PrintListingToPdf and ExportListingToFile run the whole path, and their files are read back.
 * RunPrintJob, RunPreviewJob and RunExport are checked as window commands for their message and
 * mouse pointer. Most tests build an OutputFixture per engine row, and that fixture installs its
 * ledger globally.
 */
#include "HeadlessOutput.h"
#include "ModalDriver.h"
#include "OutputCommands.h"
#include "OutputFixture.h"
#include "PageSettings.h"
#include "PageSetupChoice.h"
#include "PrintGrid.h"
#include "PrintListing.h"
#include "PrintTemplate.h"
#include "ReportJob.h"
#include "ReportPrinter.h"
#include "XlsxRead.h"

#include <QDialog>
#include <QPrinter>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace vcat;
using namespace vcat::test;
using data::Engine;

namespace {

using Rows = QList<QStringList>;

// Restricted with codes stored out of order, restricted without codes, unrestricted and
// untyped with codes left over, a type outside the list, stored in another order than entered.
void StoreMixedCategories(OutputFixture &f)
{
    // Entered as sign, name, type, seq: the first two entries have seq 2 and 1, so the listing
    // starts with 付 before 收; types 1, 2, 0, Null and 5 cover each restriction case of
    // kMixedListing.
    f.Store({{QStringLiteral("收"), QStringLiteral("收款凭证"), 1, 2},
             {QStringLiteral("付"), QStringLiteral("付款凭证"), 2, 1},
             {QStringLiteral("转"), QStringLiteral("转账凭证"), 0, 3},
             {QStringLiteral("记"), QStringLiteral("记账凭证"), QVariant(), 4},
             {QStringLiteral("现"), QStringLiteral("现金凭证"), 5, 5}});
    // 收 gets 1002 before 1001, so the expected 1001,1002 shows the codes are sorted; 现 is stored
    // out of order too, while the codes of 转 (type 0) and 记 (Null) must not appear in the listing.
    f.StoreCodes(QStringLiteral("收"), {QStringLiteral("1002"), QStringLiteral("1001")});
    f.StoreCodes(QStringLiteral("转"), {QStringLiteral("1001")});
    f.StoreCodes(QStringLiteral("记"), {QStringLiteral("1002")});
    f.StoreCodes(QStringLiteral("现"), {QStringLiteral("1122"), QStringLiteral("1001")});
}

// Expected data rows in seq order: sign, name, restriction text, and codes joined by commas in
// ascending order, left empty for unrestricted categories even when codes are stored.
const Rows kMixedListing = {
    {"付", "付款凭证", "贷方必有", ""},
    {"收", "收款凭证", "借方必有", "1001,1002"},
    {"转", "转账凭证", "无限制", ""},
    {"记", "记账凭证", "无限制", ""},
    {"现", "现金凭证", "凭证必有", "1001,1122"},
};

// Collects each row's cells from row from to the end; the default 1 skips the caption row 0.
Rows GridRows(const PrintGrid &grid, int from = 1)
{
    Rows rows;
    for (int r = from; r < grid.Rows(); ++r)
        rows << grid.RowCells(r);
    return rows;
}

// Returns no lines when the file cannot be opened and a single marker line when the UTF-8
// byte-order mark is missing, so either makes the comparison fail; the rest is split on CRLF with
// empty pieces dropped, so a final CRLF adds no blank line.
QStringList CsvLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {QStringLiteral("no byte-order mark")};
    return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

class TestOutput : public QObject {
    Q_OBJECT

private slots:
    // The window test installs a Watch holding pointers to its own locals; resetting the service
    // after each test keeps it from being used once they are gone.
    void cleanup() { SetMessageService(nullptr); }

    void listingFollowsStorage_data() { EngineRows(); }

    // Codes sorted, "无限制" with no codes for 0 and Null, the stored order, rebuilt afresh.
    void listingFollowsStorage()
    {
        QFETCH(Engine, engine);
        VCAT_REQUIRE_ENGINE(engine);
        OutputFixture f(engine);
        StoreMixedCategories(f);
        // The grid starts with two columns and a stray row and is filled twice; matching
        // kMixedListing exactly afterwards shows each fill clears and rebuilds the grid, columns
        // included, rather than appending.
        PrintGrid grid;
        grid.SetCols(2);
        grid.AddItem(QStringLiteral("old\trow"));
        FillPrintGrid(grid);
        FillPrintGrid(grid);

        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.RowCells(0), (QStringList{"类别字", "类别名称", "限制类型", "限制科目"}));
        QCOMPARE(GridRows(grid), kMixedListing);
        // The caption row is expected 600 high and every data row 320, next to these fixed widths
        // and alignments for the four columns.
        QCOMPARE((QList<int>{grid.ColWidth(0), grid.ColWidth(1), grid.ColWidth(2), grid.ColWidth(3)}),
                 (QList<int>{1000, 2000, 2000, 5000}));
        QCOMPARE((QList<int>{grid.ColAlignment(0), grid.ColAlignment(1), grid.ColAlignment(2), grid.ColAlignment(3)}),
                 (QList<int>{4, 1, 1, 1}));
        QCOMPARE(grid.RowHeight(0), 600);
        for (int r = 1; r < grid.Rows(); ++r)
            QCOMPARE(grid.RowHeight(r), 320);

        // With every category deleted, the refill leaves only the caption row.
        f.db->Execute(QStringLiteral("delete from dsign"));
        FillPrintGrid(grid);
        QCOMPARE(grid.Rows(), 1);
    }

    // A stored text may hold a TAB or a line break (written by another program); it stays in its
    // own cell and moves no other cell of its row.
    void listingKeepsEachTextInItsCell_data()
    {
        AddEngineColumn();
        QTest::addColumn<QString>("name");
        // Rows are listed by hand after AddEngineColumn, so only these engine and name pairs run.
        QTest::newRow("sqlite/tab inside a name") << Engine::Sqlite << QStringLiteral("收\t款");
        QTest::newRow("sqlite/tab at the end of a name") << Engine::Sqlite << QStringLiteral("收款\t");
        QTest::newRow("sqlite/line break inside a name") << Engine::Sqlite << QStringLiteral("收\n款");
        QTest::newRow("postgres/tab inside a name") << Engine::Postgres << QStringLiteral("收\t款");
    }

    void listingKeepsEachTextInItsCell()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, name);
        VCAT_REQUIRE_ENGINE(engine);
        OutputFixture f(engine);
        f.Store({{QStringLiteral("收"), name, 1, 1}, {QStringLiteral("付"), QStringLiteral("付款凭证"), 0, 2}});
        f.StoreCodes(QStringLiteral("收"), {QStringLiteral("1002")});
        PrintGrid grid;
        FillPrintGrid(grid);
        QCOMPARE(grid.Cols(), 4);
        // The name comes back as one cell equal to what was stored and the grid keeps four
        // columns; the second category, type 0, reads 无限制 with no codes.
        QCOMPARE(GridRows(grid), (Rows{{"收", name, "借方必有", "1002"}, {"付", "付款凭证", "无限制", ""}}));
    }

    void templatePaths_data()
    {
        AddEngineColumn();
        QTest::addColumn<QVariant>("titleres");
        QTest::addColumn<QVariant>("head");
        QTest::addColumn<QVariant>("tail");
        QTest::addColumn<QString>("folderEnd");
        QTest::addColumn<QString>("headFile");
        QTest::addColumn<QString>("tailFile");
        QTest::addColumn<bool>("noTemplateMessage");
        // A default QVariant is null: a Null column for head or tail, and for titleres no printex
        // row at all.
        const QVariant null;
        // Expected files: ititleres 1 uses printdef.rep for head and tail whatever the names; 0
        // appends .rep to each name, so a Null tail gives .rep alone; a name holding a path
        // separator or .. also gives .rep alone; folderEnd adds a trailing / to the folder passed
        // in.
        for (Engine engine : TestEngines()) {
            // Names the row after the engine and case and returns the address of its data stream,
            // so each *row(...) << chain appends the remaining columns.
            const auto row = [engine](const char *name) {
                return &(QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(EngineName(engine), QLatin1String(name))))
                         << engine);
            };
            *row("ititleres 1: printdef for both") << QVariant(1) << QVariant("h") << QVariant("t") << ""
                                                   << "printdef.rep" << "printdef.rep" << false;
            *row("ititleres 0: the named files") << QVariant(0) << QVariant("kopf") << QVariant("fuss") << ""
                                                 << "kopf.rep" << "fuss.rep" << false;
            *row("ititleres 0: Null tail ends in the separator and .rep")
                << QVariant(0) << QVariant("kopf") << null << "" << "kopf.rep" << ".rep" << false;
            *row("folder ending in a separator: one separator") << QVariant(1) << null << null << "/"
                                                               << "printdef.rep" << "printdef.rep" << false;
            *row("name with a path separator: no template") << QVariant(0) << QVariant("sub/kopf")
                                                           << QVariant("a\\b") << "" << ".rep" << ".rep" << false;
            *row("name with ..: no template") << QVariant(0) << QVariant("..") << QVariant("x..y") << ""
                                             << ".rep" << ".rep" << false;
            *row("no printex row: message, no templates") << null << null << null << "" << ".rep" << ".rep" << true;
        }
    }

    void templatePaths()
    {
        QFETCH(Engine, engine);
        QFETCH(QVariant, titleres);
        QFETCH(QVariant, head);
        QFETCH(QVariant, tail);
        QFETCH(QString, folderEnd);
        QFETCH(QString, headFile);
        QFETCH(QString, tailFile);
        QFETCH(bool, noTemplateMessage);
        VCAT_REQUIRE_ENGINE(engine);
        OutputFixture f(engine);
        f.Template(titleres, head, tail);
        f.Store({{QStringLiteral("记"), QStringLiteral("记账凭证"), QVariant(), 1}});
        PrintGrid grid;
        FillPrintGrid(grid);
        ReportPrinter printer;
        ReportTable table;
        // Whether or not the folder ends in /, the expected paths join folder and file with
        // exactly one /.
        const QString folder = f.folder.path() + folderEnd;
        QVERIFY(CreateTbl(printer, grid, folder, table));
        QCOMPARE(printer.HeadTemplate(), f.folder.path() + QLatin1Char('/') + headFile);
        QCOMPARE(printer.TailTemplate(), f.folder.path() + QLatin1Char('/') + tailFile);
        // Only the missing printex row raises a message: one OkOnly box with the default title;
        // every other case shows none.
        if (noTemplateMessage) {
            QCOMPARE(f.messages->shown.size(), 1);
            QCOMPARE(f.messages->shown.first().text, QStringLiteral("没找到GLVcat的模板"));
            QCOMPARE(f.messages->shown.first().style, int(MsgStyle::OkOnly));
            QCOMPARE(f.messages->shown.first().title, DefaultMessageTitle());
        } else {
            QVERIFY(f.messages->shown.isEmpty());
        }
    }

    void headTableAndSettings_data() { EngineRows(); }

    // The head table holds the values themselves (quotes too); the printer gets every setting.
    void headTableAndSettings()
    {
        QFETCH(Engine, engine);
        VCAT_REQUIRE_ENGINE(engine);
        OutputFixture f(engine);
        f.ledger->unit = QStringLiteral("O'Brien 公司");
        f.ledger->printSettings.insert(QStringLiteral("GLVcat"), {QStringLiteral("11"), QStringLiteral("True")});
        f.Store({{QStringLiteral("记"), QStringLiteral("记账凭证"), QVariant(), 1}});
        PrintGrid grid;
        FillPrintGrid(grid);
        ReportPrinter printer;
        // Mode 7 and a data object are set beforehand, so the checks below show CreateTbl
        // resetting them to 1 and nullptr.
        printer.SetReportMode(7);
        printer.SetDataObject(&printer);
        QString name;
        {
            ReportTable table;
            QVERIFY(CreateTbl(printer, grid, f.folder.path(), table));
            name = table.Name();
            // The first TempTableName call answers its prefix plus 1 (tableNames.size() 0, plus
            // 1), so VCAT1 shows the job asked with prefix VCAT.
            QCOMPARE(name, QStringLiteral("VCAT1"));
            auto rs = f.report->OpenRecordset(QStringLiteral("select a1, a2, a3, a4 from VCAT1"), dbOpenSnapshot);
            QCOMPARE(rs->RecordCount(), 1);
            rs->MoveFirst();
            // Head row: a1 holds the fiscal year, and a2 to a4 hold the unit, operator and
            // operating date after their captions, with the date's parts joined by dots.
            QCOMPARE(rs->Fields(QStringLiteral("a1")).Value.toString(), QStringLiteral("2003"));
            QCOMPARE(rs->Fields(QStringLiteral("a2")).Value.toString(), QStringLiteral("单位：O'Brien 公司"));
            QCOMPARE(rs->Fields(QStringLiteral("a3")).Value.toString(), QStringLiteral("制表：张三"));
            QCOMPARE(rs->Fields(QStringLiteral("a4")).Value.toString(), QStringLiteral("打印日期：2003.05.07"));
            // Closed inside the block, before the ReportTable is destroyed at the closing brace
            // and its table dropped.
            rs->Close();
            QCOMPARE(printer.DataObject(), nullptr);
            QCOMPARE(printer.ReportMode(), 1);
            QCOMPARE(printer.DatabasePath(), f.ledger->reportPath);
            QCOMPARE(printer.HeadTable(), name);
            QCOMPARE(printer.TailTable(), name);
            QCOMPARE(printer.Orientation(), qint16(1));
            QCOMPARE(printer.PaperSize(), 11.0);
            QCOMPARE(printer.DataGrid(), &grid);
        }
        // The job is over: its table goes.
        QVERIFY(!f.ReportHasTable(name));
    }

    void pageSettingsRead_data()
    {
        // Only the exact text True is landscape, lowercase true is not; a paper text that is not a
        // number reads as 0, 9.0 reads as 9, and an empty list gives portrait and 0.
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("paper");
        QTest::newRow("True: landscape") << QStringList{"9", "True"} << 1 << 9.0;
        QTest::newRow("False: portrait") << QStringList{"11", "False"} << 0 << 11.0;
        QTest::newRow("other text: portrait") << QStringList{"8", "true"} << 0 << 8.0;
        QTest::newRow("no number: paper 0") << QStringList{"A4", "True"} << 1 << 0.0;
        QTest::newRow("decimal text") << QStringList{"9.0", "False"} << 0 << 9.0;
        QTest::newRow("nothing saved") << QStringList{} << 0 << 0.0;
    }

    void pageSettingsRead()
    {
        QFETCH(QStringList, settings);
        QFETCH(int, orientation);
        QFETCH(double, paper);
        const PageChoice choice = PageFromSettings(settings);
        QCOMPARE(int(choice.orientation), orientation);
        QCOMPARE(choice.paperSize, paper);
    }

    void pageSetupResult_data()
    {
        // The rows read the code as orientation times 65536 plus paper: 65545 is landscape paper 9
        // and saves 9 and True, an upper half of 2 counts as portrait, paper 999 is kept while
        // 1000 saves nothing, and -1 or any other negative code saves nothing.
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("saved"); // empty: nothing saved
        QTest::newRow("landscape A4") << 65536 + 9 << QStringList{"9", "True"};
        QTest::newRow("portrait A4") << 9 << QStringList{"9", "False"};
        QTest::newRow("upper half 2 is not landscape") << 2 * 65536 + 9 << QStringList{"9", "False"};
        QTest::newRow("portrait code 999 kept") << 999 << QStringList{"999", "False"};
        QTest::newRow("paper code 1000: nothing") << 1000 << QStringList{};
        QTest::newRow("landscape paper code 1000: nothing") << 65536 + 1000 << QStringList{};
        QTest::newRow("cancel: nothing") << -1 << QStringList{};
        QTest::newRow("other negative: nothing") << -65536 + 9 << QStringList{};
    }

    void pageSetupResult()
    {
        QFETCH(int, code);
        QFETCH(QStringList, saved);
        const std::optional<QStringList> settings = SettingsFromPageSetup(code);
        QCOMPARE(settings.value_or(QStringList{}), saved);
    }

    void pageSetupDialog_data()
    {
        AddEngineColumn();
        QTest::addColumn<bool>("accept");
        for (Engine engine : TestEngines()) {
            QTest::newRow(qPrintable(EngineName(engine) + QStringLiteral(": A5 portrait chosen"))) << engine << true;
            QTest::newRow(qPrintable(EngineName(engine) + QStringLiteral(": cancelled"))) << engine << false;
        }
    }

    // The dialog opens on the saved choice; what is chosen there is saved and used next.
    void pageSetupDialog()
    {
        // Its handler runs on the next QDialog, which RunPageSetup opens modally.
        ModalDriver modals(ModalDriver::Others::Close);
        QFETCH(Engine, engine);
        QFETCH(bool, accept);
        VCAT_REQUIRE_ENGINE(engine);
        OutputFixture f(engine);
        // Saved as 9 and True, so the dialog must open on paper 9 in landscape.
        f.ledger->printSettings.insert(QStringLiteral("GLVcat"), {QStringLiteral("9"), QStringLiteral("True")});
        ReportPrinter printer;
        int openedPaper = 0;
        bool openedLandscape = false;
        modals.OnNext<QDialog>([&](QDialog *dialog) {
            auto *setup = qobject_cast<PageSetupDialog *>(dialog);
            QVERIFY(setup);
            openedPaper = setup->PaperCode();
            openedLandscape = setup->Landscape();
            if (accept)
                ChoosePageInDialog(setup, QPageSize::A5, QPageLayout::Portrait);
            else
                setup->reject();
        });
        RunPageSetup(printer);
        QCOMPARE(openedPaper, 9);
        QVERIFY(openedLandscape);
        // Right after the dialog the printer still holds what it opened with, 9 and landscape,
        // even when A5 portrait was chosen; the new choice reaches it only through the saved
        // settings.
        QCOMPARE(printer.PaperSize(), 9.0);
        QCOMPARE(printer.Orientation(), qint16(1));
        if (!accept) {
            QVERIFY(f.ledger->saved.isEmpty());
            return;
        }
        // Accepting A5 portrait saves exactly one list, paper code 11 and False.
        QCOMPARE(f.ledger->saved, (QList<QStringList>{{"11", "False"}}));
        // The next print reads it.
        f.Store({{QStringLiteral("记"), QStringLiteral("记账凭证"), QVariant(), 1}});
        PrintGrid grid;
        FillPrintGrid(grid);
        ReportTable table;
        // CreateTbl loads the saved list again, so the printer now has paper 11 and orientation 0.
        QVERIFY(CreateTbl(printer, grid, f.folder.path(), table));
        QCOMPARE(printer.PaperSize(), 11.0);
        QCOMPARE(printer.Orientation(), qint16(0));
    }

    void pdfReadBack_data() { EngineRows(); }

    void pdfReadBack()
    {
        QFETCH(Engine, engine);
        VCAT_REQUIRE_ENGINE(engine);
        OutputFixture f(engine);
        StoreMixedCategories(f);
        const QString pdf = f.folder.filePath(QStringLiteral("out.pdf"));
        QStringList lines;
        QVERIFY(PrintListingToPdf(f.folder.path(), pdf, lines));
        QVERIFY(lines.isEmpty());
        const QString text = PdfText(pdf);
        // The title, the head values and the page footer each have to appear somewhere in the
        // extracted text.
        for (const QString &part : {QStringLiteral("凭证类别"), QStringLiteral("单位：演示单位"), QStringLiteral("2003"),
                                    QStringLiteral("制表：张三"), QStringLiteral("打印日期：2003.05.07"),
                                    QStringLiteral("第 1 页，共 1 页")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing in\n") + text));
        // Every category in stored order, each on its own line with its four cells.
        qsizetype from = 0;
        // Each name is searched from where the previous one was found, so the rows must come in
        // seq order; the line runs from the name to the next newline, or to the end when there is
        // none, since mid with a negative length takes the rest, and it must hold the restriction
        // text and the codes.
        for (const QStringList &row : kMixedListing) {
            const qsizetype at = text.indexOf(row.at(1), from);
            QVERIFY2(at > 0, qPrintable(row.at(1)));
            const QString line = text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at);
            QVERIFY2(line.contains(row.at(2)) && line.contains(row.at(3)), qPrintable(line));
            from = at;
        }
        QVERIFY(!f.ReportHasTable(f.ledger->tableNames.value(0)));
    }

    void twoPrintsTwoTables_data() { EngineRows(); }

    void twoPrintsTwoTables()
    {
        QFETCH(Engine, engine);
        VCAT_REQUIRE_ENGINE(engine);
        OutputFixture f(engine);
        f.Store({{QStringLiteral("记"), QStringLiteral("记账凭证"), QVariant(), 1}});
        QStringList lines;
        QVERIFY(PrintListingToPdf(f.folder.path(), f.folder.filePath(QStringLiteral("1.pdf")), lines));
        QVERIFY(PrintListingToPdf(f.folder.path(), f.folder.filePath(QStringLiteral("2.pdf")), lines));
        // Each print asks for a new name, and OutputLedger's running count makes them VCAT1 then
        // VCAT2; both tables are dropped once their prints end.
        QCOMPARE(f.ledger->tableNames, (QStringList{"VCAT1", "VCAT2"}));
        QVERIFY(!f.ReportHasTable(QStringLiteral("VCAT1")));
        QVERIFY(!f.ReportHasTable(QStringLiteral("VCAT2")));
    }

    void emptyTableWritesNothing_data()
    {
        AddEngineColumn();
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        for (Engine engine : TestEngines()) {
            const QString name = EngineName(engine);
            QTest::newRow(qPrintable(name + ": print")) << engine << "print" << "没有可打印的内容！";
            QTest::newRow(qPrintable(name + ": excel")) << engine << "xlsx" << "没有可输出的内容！";
            QTest::newRow(qPrintable(name + ": csv")) << engine << "csv" << "没有可输出的内容！";
        }
    }

    void emptyTableWritesNothing()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, command);
        QFETCH(QString, message);
        VCAT_REQUIRE_ENGINE(engine);
        OutputFixture f(engine);
        // The command text doubles as the file extension: out.print, out.xlsx or out.csv.
        const QString path = f.folder.filePath(QStringLiteral("out.") + command);
        QStringList lines;
        const bool written = command == QLatin1String("print")
                                 ? PrintListingToPdf(f.folder.path(), path, lines)
                                 : ExportListingToFile(path, command == QLatin1String("csv") ? ExportFormat::Csv
                                                                                             : ExportFormat::Xlsx,
                                                       lines);
        QVERIFY(!written);
        // No category is stored, so the reason comes back as the single entry of lines rather than
        // as a message box, and no file or report table is left behind.
        QCOMPARE(lines, QStringList{message});
        QVERIFY(!QFile::exists(path));
        for (const QString &name : f.ledger->tableNames)
            QVERIFY(!f.ReportHasTable(name));
        QVERIFY(f.messages->shown.isEmpty());
    }

    void exportReadBack_data()
    {
        AddEngineColumn();
        QTest::addColumn<bool>("csv");
        for (Engine engine : TestEngines()) {
            QTest::newRow(qPrintable(EngineName(engine) + ": csv")) << engine << true;
            QTest::newRow(qPrintable(EngineName(engine) + ": excel")) << engine << false;
        }
    }

    void exportReadBack()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, csv);
        VCAT_REQUIRE_ENGINE(engine);
        OutputFixture f(engine);
        StoreMixedCategories(f);
        const QString path = f.folder.filePath(csv ? QStringLiteral("out.csv") : QStringLiteral("out.xlsx"));
        QStringList lines;
        QVERIFY(ExportListingToFile(path, csv ? ExportFormat::Csv : ExportFormat::Xlsx, lines));
        // The export starts with the byte-order mark and uses CRLF line ends; an empty last cell
        // leaves a trailing comma, and a codes cell holding commas is quoted.
        if (csv) {
            QCOMPARE(CsvLines(path), (QStringList{"类别字,类别名称,限制类型,限制科目", "付,付款凭证,贷方必有,",
                                                  "收,收款凭证,借方必有,\"1001,1002\"", "转,转账凭证,无限制,",
                                                  "记,记账凭证,无限制,", "现,现金凭证,凭证必有,\"1001,1122\""}));
            return;
        }
        // For the workbook only its shared strings are checked: every non-empty cell and every
        // caption must be among them, in any order.
        const QStringList strings = SharedStrings(path);
        for (const QStringList &row : kMixedListing) {
            for (const QString &cell : row)
                QVERIFY2(cell.isEmpty() || strings.contains(cell), qPrintable(cell));
        }
        for (const char *caption : {"类别字", "类别名称", "限制类型", "限制科目"})
            QVERIFY(strings.contains(QString::fromUtf8(caption)));
    }

    // The window's commands: busy pointer while working, the default one afterwards.
    void emptyTableMessagesInWindow_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("print") << "print" << "没有可打印的内容！";
        QTest::newRow("preview") << "preview" << "没有可打印的内容！";
        QTest::newRow("export") << "export" << "没有可输出的内容！";
    }

    void emptyTableMessagesInWindow()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        OutputFixture f(Engine::Sqlite);
        QDialog window;
        window.show();
        PrintGrid grid(&window);
        ReportPrinter printer;
        Qt::CursorShape duringMessage = Qt::ArrowCursor;
        auto recorder = std::make_shared<ScriptedMessages>();
        // The pointer as the message finds it.
        struct Watch final : MessageService {
            QWidget *window;
            ScriptedMessages *inner;
            Qt::CursorShape *seen;
            int Show(const QString &t, int s, const QString &title) override
            {
                *seen = window->cursor().shape();
                return inner->Show(t, s, title);
            }
        };
        auto watch = std::make_shared<Watch>();
        watch->window = &window;
        watch->inner = recorder.get();
        watch->seen = &duringMessage;
        // Replaces the fixture's recorder for this test, so only recorder sees the message.
        SetMessageService(watch);
        if (command == QLatin1String("print"))
            RunPrintJob(window, printer, grid, f.folder.path());
        else if (command == QLatin1String("preview"))
            RunPreviewJob(window, printer, grid, f.folder.path());
        else
            QVERIFY(!RunExport(&window, printer, grid));
        QCOMPARE(recorder->shown.size(), 1);
        QCOMPARE(recorder->shown.first().text, message);
        QCOMPARE(recorder->shown.first().style, int(MsgStyle::Information));
        QCOMPARE(recorder->shown.first().title, QStringLiteral("提示信息"));
        // No category is stored, so each command meets an empty listing; the pointer must be the
        // wait cursor while the message is up and the arrow again once the command returns.
        QCOMPARE(duringMessage, Qt::WaitCursor);
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    }

    // A failing read inside a job still gives the pointer back.
    void failureRestoresPointer()
    {
        OutputFixture f(Engine::Sqlite);
        // With table dsigns dropped, a read inside the print job throws DataError out of
        // RunPrintJob, and the pointer must still be back to the arrow.
        f.db->Execute(QStringLiteral("drop table dsigns"));
        f.Store({{QStringLiteral("记"), QStringLiteral("记账凭证"), 1, 1}});
        QDialog window;
        PrintGrid grid(&window);
        ReportPrinter printer;
        QVERIFY_THROWS_EXCEPTION(DataError, RunPrintJob(window, printer, grid, f.folder.path()));
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    }

};

// QTEST_MAIN supplies main for this class, and the moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_MAIN(TestOutput)
#include "tst_output.moc"
