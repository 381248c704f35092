/*
 * Exercises the report print control from end to end. Templates are parsed from band and item
 * lines, and fields are filled from a hash or from a head table. Paper codes map to page sizes and
 * back, and grid rows are split into pages by the room left after the header row. FillGrid builds
 * the same three-column grid for most cases, and ReadCsv reads exports back as a spreadsheet
 * would, so CSV expectations compare cells rather than raw bytes. Each file a slot writes lives in
 * a QTemporaryDir that is removed when the slot ends.
 */
#include "ExportWriter.h"
#include "PaperCodes.h"
#include "PrintGrid.h"
#include "ReportError.h"
#include "ReportPrinter.h"
#include "ReportRenderer.h"
#include "ReportTemplate.h"
#include "Twips.h"
#include "PdfRead.h"
#include "XlsxRead.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace vcat;
using vcat::test::PdfText;
using vcat::test::SharedStrings;
using vcat::test::ZipMember;

namespace {

// A grid as the listing lays it out: header row 600 high, rows 320.
void FillGrid(PrintGrid &grid, int rows)
{
    grid.SetCols(3);
    // Only the header row is kept, so AddItem appends body rows from row 1 on, and a refill starts
    // from a grid of one row.
    grid.SetRows(1);
    const QStringList headers{QStringLiteral("类别字"), QStringLiteral("类别名称"), QStringLiteral("限制科目")};
    for (int c = 0; c < 3; ++c) {
        grid.SetTextMatrix(0, c, headers.at(c));
        grid.SetColWidth(c, 2000);
        grid.SetColAlignment(c, c == 0 ? 4 : 1);
    }
    grid.SetRowHeight(0, 600);
    for (int r = 1; r <= rows; ++r) {
        // AddItem splits on tabs into the three columns, and %1 is padded to four digits: row 7
        // becomes R0007, 名称0007 and 1001,0007. That third cell carries a comma, so a CSV export
        // must quote it.
        grid.AddItem(QStringLiteral("R%1\t名称%1\t1001,%1").arg(r, 4, 10, QLatin1Char('0')));
        // Every body row is 320 twips high; pagesHoldWhatFits derives its room from these 600 and
        // 320 figures.
        grid.SetRowHeight(r, 320);
    }
}

// The cells of a CSV file as a spreadsheet program splits them: quoted cells may hold commas,
// doubled quotes and line breaks; records end with CRLF.
QList<QStringList> ReadCsv(const QString &text)
{
    QList<QStringList> records;
    QStringList record;
    QString cell;
    // quoted is true between an opening quote and its closing quote; while it is set, commas and
    // line breaks are cell text.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside a quoted cell stands for one quote, and skipping the second
            // keeps it from closing the cell: ""引号"" inside quotes reads as "引号".
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            record << cell;
            cell.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            records << (record << cell);
            record.clear();
            cell.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    // A last record without a closing CRLF is never added, so the exports must end every record,
    // the last included, with CRLF for all rows to compare.
    return records;
}

} // namespace

// The report print control on its own: templates, paper codes, pages, PDF, Excel and CSV.
class TestReportPrinter : public QObject {
    Q_OBJECT

private slots:
    void templateReadsBands()
    {
        // A '#' line is a comment, and 'band' opens head or tail with its height. Each following
        // item belongs to the band opened last. A width of '*' reads as kToRightEdge. The text of
        // a text item is everything after the style word, inner blanks included.
        const ReportTemplate t = ParseReportTemplate(QStringLiteral("# a comment\n"
                                                                    "band head 1500\n"
                                                                    "text 0 120 * 560 center 18 bold 凭证  类别\n"
                                                                    "band tail 600\n"
                                                                    "line 0 120 * 120\n"
                                                                    "text 10 220 3000 320 right 9 normal {a3}\n"),
                                                     QStringLiteral("t.rep"));
        QCOMPARE(t.head.height, 1500);
        QCOMPARE(t.head.items.size(), 1);
        const TemplateItem &title = t.head.items.first();
        QCOMPARE(title.text, QStringLiteral("凭证  类别")); // inner blanks kept
        QCOMPARE(title.width, kToRightEdge);
        // Alignment words become numbers: center is 1 here, and right is 2 below.
        QCOMPARE(title.alignment, 1);
        QCOMPARE(title.pointSize, 18);
        QVERIFY(title.bold);
        QCOMPARE(t.tail.height, 600);
        QCOMPARE(t.tail.items.size(), 2);
        // The line item comes first in the tail because items keep the order of their lines.
        QCOMPARE(t.tail.items.at(0).kind, TemplateItem::Kind::Line);
        const TemplateItem &op = t.tail.items.at(1);
        QCOMPARE(op.x, 10);
        QCOMPARE(op.width, 3000);
        QCOMPARE(op.alignment, 2);
        QVERIFY(!op.bold);
        QCOMPARE(op.text, QStringLiteral("{a3}"));
    }

    void templateRefusesWhatItCannotRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("where");
        QTest::newRow("item before any band") << "text 0 0 * 100 left 9 normal x" << "第 1 行";
        QTest::newRow("unknown band") << "band body 100" << "第 1 行";
        QTest::newRow("unknown item") << "band head 100\n\ncircle 1 2 3" << "第 3 行";
        QTest::newRow("negative place") << "band head 100\ntext -5 0 * 100 left 9 normal x" << "第 2 行";
        QTest::newRow("unknown alignment") << "band head 100\ntext 0 0 * 100 middle 9 normal x" << "第 2 行";
        QTest::newRow("font size out of range") << "band head 100\ntext 0 0 * 100 left 0 normal x" << "第 2 行";
        QTest::newRow("unknown style") << "band head 100\ntext 0 0 * 100 left 9 italic x" << "第 2 行";
        QTest::newRow("line with three numbers") << "band tail 100\nline 0 0 5" << "第 2 行";
    }

    void templateRefusesWhatItCannotRead()
    {
        QFETCH(QString, text);
        QFETCH(QString, where);
        try {
            ParseReportTemplate(text, QStringLiteral("bad.rep"));
            // Reaching this point means no ReportError was thrown, which fails the row.
            QFAIL("read without complaint");
        } catch (const ReportError &e) {
            // The message must name both the file name given to the parser and the line; if it
            // does not, the message itself is printed.
            QVERIFY2(e.Text().contains(QStringLiteral("bad.rep")) && e.Text().contains(where), qPrintable(e.Text()));
        }
    }

    void missingTemplateFileIsEmpty()
    {
        QTemporaryDir dir;
        // The file ".rep" is never created in the fresh folder, and loading it must give an empty
        // template with zero head height rather than an error.
        const ReportTemplate t = LoadReportTemplate(dir.filePath(QStringLiteral(".rep")));
        QCOMPARE(t.head.height, 0);
        QVERIFY(t.head.items.isEmpty() && t.tail.items.isEmpty());
    }

    void fieldsFillIn_data()
    {
        QTest::addColumn<QString>("text");
        // {A2} fills from a2, so names match without regard to case. An unknown name such as {a9}
        // stays as written while {page} beside it is filled. A value holding braces is inserted as
        // it is and not expanded again.
        QTest::addColumn<QString>("filled");
        QTest::newRow("field in text") << "会计年度：{a1}年" << "会计年度：2003年";
        QTest::newRow("field name in any case") << "{A2}" << "单位：甲";
        QTest::newRow("unknown field stays") << "{a9} {page}" << "{a9} 3";
        QTest::newRow("value holding braces is not filled again") << "{a3}" << "{a1}";
    }

    void fieldsFillIn()
    {
        QFETCH(QString, text);
        QFETCH(QString, filled);
        const QHash<QString, QString> fields{{"a1", "2003"}, {"a2", "单位：甲"}, {"a3", "{a1}"}, {"page", "3"}};
        QCOMPARE(FillFields(text, fields), filled);
    }

    void paperCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("sizeId");
        // Codes 0 and 4 fall back to A4 and so come back as 9, not as themselves. A size with no
        // table code is carried as 1000 plus its QPageSize id, and that code round-trips.
        QTest::addColumn<int>("codeBack");
        QTest::newRow("A4 is 9") << 9 << int(QPageSize::A4) << 9;
        QTest::newRow("Letter is 1") << 1 << int(QPageSize::Letter) << 1;
        QTest::newRow("A3 is 8") << 8 << int(QPageSize::A3) << 8;
        QTest::newRow("A5 is 11") << 11 << int(QPageSize::A5) << 11;
        QTest::newRow("B5 (JIS) is 13") << 13 << int(QPageSize::JisB5) << 13;
        QTest::newRow("no code gives A4") << 0 << int(QPageSize::A4) << 9;
        QTest::newRow("unknown code gives A4") << 4 << int(QPageSize::A4) << 9;
        QTest::newRow("paper outside the table: 1000 + page size id")
            << 1000 + int(QPageSize::B6) << int(QPageSize::B6) << 1000 + int(QPageSize::B6);
    }

    void paperCodes()
    {
        QFETCH(int, code);
        QFETCH(int, sizeId);
        QFETCH(int, codeBack);
        const QPageSize size = PageSizeForCode(code);
        QCOMPARE(int(size.id()), sizeId);
        QCOMPARE(CodeForPageSize(size), codeBack);
    }

    void pagesHoldWhatFits_data()
    {
        QTest::addColumn<int>("rows");
        // room is the height in twips for the header row plus the body rows of one page.
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<int>>("rowsPerPage");
        // room: 600 header + n * 320
        QTest::newRow("header only: one empty page") << 0 << 2000 << QList<int>{0};
        // 600 + 4 * 320 = 1880 holds exactly four rows, so a fifth row opens a second page.
        QTest::newRow("exactly full page") << 4 << 600 + 4 * 320 << QList<int>{4};
        QTest::newRow("one row more: second page") << 5 << 600 + 4 * 320 << QList<int>{4, 1};
        // With room 700 the 600 header leaves 100, less than one 320 row, yet each page still
        // takes one row, so pagination always moves forward.
        QTest::newRow("room for no row: still one row a page") << 2 << 700 << QList<int>{1, 1};
    }

    void pagesHoldWhatFits()
    {
        QFETCH(int, rows);
        QFETCH(int, room);
        QFETCH(QList<int>, rowsPerPage);
        PrintGrid grid;
        FillGrid(grid, rows);
        // PaginateBody gives, for each page, the grid row numbers on it; body rows start at 1
        // because row 0 is the header.
        const QList<QList<int>> pages = PaginateBody(ReportBody::FromGrid(grid), room);
        QList<int> counts;
        int next = 1;
        for (const QList<int> &page : pages) {
            counts << int(page.size());
            // Each row must appear once and in ascending order, with no gap or repeat across
            // pages.
            for (int row : page)
                QCOMPARE(row, next++);
        }
        QCOMPARE(counts, rowsPerPage);
    }

    // Every page: the head with its fields, the header row, its own rows, the page number.
    void pdfRepeatsHeaderAndNumbersPages()
    {
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("report.db"));
        {
            // The connection and its query are destroyed at the end of the block, before
            // removeDatabase drops the named connection, so no handle is left open on the file the
            // printer reads.
            auto conn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            conn.setDatabaseName(db);
            QVERIFY(conn.open());
            QSqlQuery q(conn);
            QVERIFY(q.exec(QStringLiteral("create table H1 (a1 text, a2 text)")));
            QVERIFY(q.exec(QStringLiteral("insert into H1 values ('2003', '单位：甲公司')")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        const QString rep = dir.filePath(QStringLiteral("t.rep"));
        QFile file(rep);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One file serves as both head and tail template. The head takes a1 and a2 from H1, and
        // the tail takes page and pages, which are filled for each page.
        file.write("band head 900\ntext 0 0 * 400 center 14 bold 标题{a1}\ntext 0 450 * 300 left 9 normal {a2}\n"
                   "band tail 400\ntext 0 0 * 300 right 9 normal 第{page}页共{pages}页\n");
        file.close();

        PrintGrid grid;
        FillGrid(grid, 120);
        ReportPrinter printer;
        printer.SetDatabasePath(db);
        printer.SetHeadTemplate(rep);
        printer.SetTailTemplate(rep);
        printer.SetHeadTable(QStringLiteral("H1"));
        printer.SetTailTable(QStringLiteral("H1"));
        // Code 9 is A4, as paperCodes checks.
        printer.SetPaperSize(9);
        printer.SetDataGrid(&grid);
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        printer.PrintToFile(pdf);

        // PdfText separates pages with form feeds; empty pieces are skipped so that a trailing
        // feed does not count as a page.
        const QStringList pages = PdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // 120 rows of 320 twips make 38400 twips, more than twice the 16838-twip height of an A4
        // page, so at least three pages must come out.
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        int nextRow = 1;
        for (int p = 0; p < pages.size(); ++p) {
            const QString &page = pages.at(p);
            QVERIFY(page.contains(QStringLiteral("标题2003")));
            QVERIFY(page.contains(QStringLiteral("单位：甲公司")));
            // The header row is printed exactly once on each page.
            QCOMPARE(page.count(QStringLiteral("类别名称")), 1);
            QVERIFY2(page.contains(QStringLiteral("第%1页共%2页").arg(p + 1).arg(pages.size())), qPrintable(page));
            // nextRow moves past every consecutive row found on this page, so a row missing
            // anywhere stops the count short of 121.
            while (page.contains(QStringLiteral("名称%1").arg(nextRow, 4, 10, QLatin1Char('0'))))
                ++nextRow;
        }
        QCOMPARE(nextRow, 121); // every row, in order, none lost at a page break

        // Landscape A4 holds fewer rows a page than portrait.
        printer.SetOrientation(1);
        const QString wide = dir.filePath(QStringLiteral("wide.pdf"));
        printer.PrintToFile(wide);
        // With the page turned, the body room is lower, so the same 120 rows must give more form
        // feeds than the portrait page count.
        QVERIFY(PdfText(wide).count(QLatin1Char('\f')) > pages.size());
    }

    void headTableNameIsChecked()
    {
        PrintGrid grid;
        FillGrid(grid, 1);
        ReportPrinter printer;
        printer.SetDataGrid(&grid);
        printer.SetDatabasePath(QStringLiteral(":memory:"));
        // A head table name that carries a separator and a second statement must make PrintToFile
        // throw ReportError, and no PDF may be left behind.
        printer.SetHeadTable(QStringLiteral("x; drop table y"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
        QVERIFY_THROWS_EXCEPTION(ReportError, printer.PrintToFile(pdf));
        QVERIFY(!QFile::exists(pdf));
    }

    void exportWritesExcelAndCsv_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("excel") << int(ExportFormat::Xlsx);
        QTest::newRow("csv") << int(ExportFormat::Csv);
    }

    // Through the control's own definition calls: begin, columns, run.
    void exportWritesExcelAndCsv()
    {
        // The target already holds a file, and the check at the end shows that the export replaced
        // it without leaving any other file beside it.
        QFETCH(int, format);
        QTemporaryDir dir;
        PrintGrid grid;
        FillGrid(grid, 2);
        // Row 2, column 1 gets blanks and quotes, so the CSV must quote that cell and double its
        // inner quotes.
        grid.SetTextMatrix(2, 1, QStringLiteral("名称 \"引号\""));
        ReportPrinter printer;
        printer.SetDataGrid(&grid);
        const QString path = dir.filePath(QStringLiteral("out.data"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file");
        old.close();
        printer.SetExportTarget(path, ExportFormat(format));
        // The last numbers of the column calls grow 2, 14, 255, and the Excel column widths
        // checked below must grow in the same order.
        printer.DefineExport(-1, QString(), 0, 3);
        printer.DefineExport(0, QStringLiteral("类别字"), 10, 2);
        printer.DefineExport(1, QStringLiteral("类别名称"), 10, 14);
        printer.DefineExport(2, QStringLiteral("限制科目"), 10, 255);
        printer.DefineExport(-2, QString(), 0, 0);

        if (ExportFormat(format) == ExportFormat::Csv) {
            QFile csv(path);
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QByteArray bytes = csv.readAll();
            // The file must start with the three-byte UTF-8 byte order mark; the text after it is
            // compared whole.
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
            // Cells holding a comma or quote are quoted and their inner quotes doubled, plain
            // cells stay bare, and every record ends with CRLF.
            QCOMPARE(QString::fromUtf8(bytes.mid(3)),
                     QStringLiteral("类别字,类别名称,限制科目\r\n"
                                    "R0001,名称0001,\"1001,0001\"\r\n"
                                    "R0002,\"名称 \"\"引号\"\"\",\"1001,0002\"\r\n"));
        } else {
            const QStringList strings = SharedStrings(path);
            for (const QString &text : {QStringLiteral("类别字"), QStringLiteral("限制科目"), QStringLiteral("名称0001"),
                                        QStringLiteral("名称 \"引号\""), QStringLiteral("1001,0002")})
                QVERIFY2(strings.contains(text), qPrintable(text + QLatin1Char('|') + strings.join(QLatin1Char('|'))));
            const QString sheet = QString::fromUtf8(ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
            // A header plus two rows over three columns give the used range A1:C3.
            QVERIFY(sheet.contains(QStringLiteral("<dimension ref=\"A1:C3\"/>")));
            // Widths follow the sizes: the sign column narrow, the account column widest.
            static const QRegularExpression widthOf(QStringLiteral("<col min=\"(\\d)\" max=\"\\d\" width=\"([0-9.]+)\""));
            QList<double> widths;
            for (auto it = widthOf.globalMatch(sheet); it.hasNext();)
                widths << it.next().captured(2).toDouble();
            QCOMPARE(widths.size(), 3);
            QVERIFY(widths.at(0) < widths.at(1) && widths.at(1) < widths.at(2));
        }
        // Only out.data remains in the folder, so no temporary or side file is left after writing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.data")});
    }

    // The view of a grid shows the sizes the grid keeps in twips, whether it was filled while
    // hidden, or rebuilt and added to while shown.
    void gridViewFollowsTwips_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("filled hidden, then shown") << false;
        QTest::newRow("shown, then filled") << true;
    }

    void gridViewFollowsTwips()
    {
        QFETCH(bool, shownFirst);
        PrintGrid grid;
        // The size is set before either path, so both rows show the grid at the same size.
        grid.resize(600, 400);
        if (shownFirst)
            grid.show();
        // The grid now has four rows: the header plus three body rows.
        FillGrid(grid, 3);
        grid.SetColWidth(2, 5000);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The view's pixel sizes must equal the kept twip sizes converted for this widget, and the
        // model must have the grid's row and column counts.
        auto sizesMatch = [&grid] {
            for (int c = 0; c < grid.Cols(); ++c) {
                if (grid.columnWidth(c) != TwipsToPxX(grid.ColWidth(c), &grid))
                    return false;
            }
            for (int r = 0; r < grid.Rows(); ++r) {
                if (grid.rowHeight(r) != TwipsToPxY(grid.RowHeight(r), &grid))
                    return false;
            }
            return grid.model()->rowCount() == grid.Rows() && grid.model()->columnCount() == grid.Cols();
        };
        QVERIFY(sizesMatch());
        // Model row 3 is the third body row, since model row 0 is the header.
        QCOMPARE(grid.model()->index(3, 1).data().toString(), QStringLiteral("名称0003"));
        // Rebuilt while shown: the reset must not leave the view at its default sizes.
        FillGrid(grid, 5);
        QVERIFY(sizesMatch());
        // The 600-twip header must still be taller than the 320-twip body rows after the rebuild.
        QVERIFY(grid.rowHeight(0) > grid.rowHeight(1));
    }

    // A stored sign, name or account list is outside input: no cell of the CSV may open in a
    // spreadsheet as a formula, and what a cell holds otherwise reads back unchanged.
    void csvCellsNeverRunAsFormulas_data()
    {
        QTest::addColumn<QString>("stored");
        // A cell whose first character is =, +, -, @, tab or CR reads back with an apostrophe in
        // front. A minus later in the text, a leading apostrophe, an inner line break or an empty
        // cell read back unchanged.
        QTest::addColumn<QString>("readBack");
        QTest::newRow("formula: equals") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
        QTest::newRow("formula: plus") << QStringLiteral("+1001") << QStringLiteral("'+1001");
        QTest::newRow("formula: minus") << QStringLiteral("-2+3") << QStringLiteral("'-2+3");
        QTest::newRow("formula: at") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
        QTest::newRow("formula: tab first") << QStringLiteral("\t=1") << QStringLiteral("'\t=1");
        QTest::newRow("formula: carriage return first") << QStringLiteral("\r=1") << QStringLiteral("'\r=1");
        QTest::newRow("formula: with quotes and commas")
            << QStringLiteral("=HYPERLINK(\"http://x\",\"付款\")") << QStringLiteral("'=HYPERLINK(\"http://x\",\"付款\")");
        QTest::newRow("plain: Chinese") << QStringLiteral("付款凭证") << QStringLiteral("付款凭证");
        QTest::newRow("plain: minus inside") << QStringLiteral("1001-01") << QStringLiteral("1001-01");
        QTest::newRow("plain: apostrophe first") << QStringLiteral("'记") << QStringLiteral("'记");
        QTest::newRow("plain: line break inside") << QStringLiteral("收\n款") << QStringLiteral("收\n款");
        QTest::newRow("plain: empty") << QString() << QString();
    }

    void csvCellsNeverRunAsFormulas()
    {
        QFETCH(QString, stored);
        QFETCH(QString, readBack);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        const QList<ExportColumn> columns{{QStringLiteral("类别字"), 10, 2}, {QStringLiteral("类别名称"), 10, 14},
                                          {QStringLiteral("限制科目"), 10, 255}};
        // The same text in every column, and once beside plain cells.
        const std::vector<QStringList> rows{{stored, stored, stored}, {QStringLiteral("记"), stored, QStringLiteral("1001")}};
        // WriteCsv is called directly with columns and rows, without a grid or printer.
        WriteCsv(path, columns, rows);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // ReadCsv undoes the quoting of tabs, CRs, quotes and commas, so the cells are compared as
        // a spreadsheet would show them.
        const QList<QStringList> cells = ReadCsv(QString::fromUtf8(bytes.mid(3)));
        // The header line is compared too, so the headings must pass through unchanged.
        QCOMPARE(cells, (QList<QStringList>{{QStringLiteral("类别字"), QStringLiteral("类别名称"), QStringLiteral("限制科目")},
                                            {readBack, readBack, readBack},
                                            {QStringLiteral("记"), readBack, QStringLiteral("1001")}}));
    }

    void exportIntoMissingFolderWritesNothing_data()
    {
        // The same excel and csv rows as the export test.
        exportWritesExcelAndCsv_data();
    }

    void exportIntoMissingFolderWritesNothing()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        // The folders no/such do not exist in the fresh temporary folder.
        const QString path = dir.filePath(QStringLiteral("no/such/out.file"));
        const QList<ExportColumn> columns{{QStringLiteral("类别字"), 10, 2}};
        const std::vector<QStringList> rows{{QStringLiteral("记")}};
        if (ExportFormat(format) == ExportFormat::Csv)
            QVERIFY_THROWS_EXCEPTION(ReportError, WriteCsv(path, columns, rows));
        else
            QVERIFY_THROWS_EXCEPTION(ReportError, WriteXlsx(path, columns, rows));
        // After the throw no file exists at the target path.
        QVERIFY(!QFile::exists(path));
    }
};

// QTEST_MAIN supplies main, creating the application object and running each private slot.
QTEST_MAIN(TestReportPrinter)
#include "tst_reportprinter.moc"
