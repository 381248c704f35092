/*
 * Runs the editor's PDF print and file export without a window, sending every notice into a list
 * of lines instead of message boxes.
 */
#include "HeadlessOutput.h"

#include "OutputCommands.h"
#include "PrintGrid.h"
#include "PrintListing.h"
#include "ReportJob.h"
#include "ReportPrinter.h"

namespace vcat {

namespace {

NoticeSink Collect(QStringList &lines)
{
    // The sink holds lines by reference, so lines must outlive every call through it; style and
    // title are dropped.
    return [&lines](const QString &text, int, const QString &) { lines.append(text); };
}

} // namespace

bool PrintListingToPdf(const QString &folder, const QString &pdfPath, QStringList &lines)
{
    PrintGrid grdPrint;
    ReportPrinter printer;
    GuardLedgerFiles(printer, Collect(lines));
    FillPrintGrid(grdPrint);
    ReportTable table;
    if (!CreateTbl(printer, grdPrint, folder, table, Collect(lines)))
        return false;
    printer.PrintToFile(pdfPath);
    return true;
}

bool ExportListingToFile(const QString &path, ExportFormat format, QStringList &lines)
{
    PrintGrid grdPrint;
    ReportPrinter printer;
    printer.SetExportTarget(path, format);
    // A null window means no busy pointer; RunExport sets the export name and calls ExportRan only
    // when the listing had rows.
    return RunExport(nullptr, printer, grdPrint, Collect(lines));
}

} // namespace vcat
