/*
 * Carries out the editor's print, preview, page-setup and export commands against a ReportPrinter
 * and a print grid. Print and preview share one job: busy pointer, protected ledger files, listing
 * filled, head table and templates set, then the printer's print or preview. Page setup loads the
 * saved paper choice into the printer before its dialog and saves only a result that
 * SettingsFromPageSetup accepts.
 */
#include "OutputCommands.h"

#include "BusyPointer.h"
#include "PageSettings.h"
#include "PrintGrid.h"
#include "PrintListing.h"
#include "ReportJob.h"
#include "ReportPrinter.h"
#include "basVcat.h"

#include <QWidget>

#include <optional>

namespace vcat {

namespace {

void RunJob(QWidget &window, ReportPrinter &printer, PrintGrid &grdPrint, const QString &folder, bool preview)
{
    // Declared first, so it is destroyed last and the default pointer returns even if a later step
    // throws.
    BusyPointer busy(window);
    GuardLedgerFiles(printer);
    FillPrintGrid(grdPrint);
    // The head table is dropped when this function returns, after the print or preview call has
    // come back.
    ReportTable table;
    if (!CreateTbl(printer, grdPrint, folder, table))
        return;
    if (preview) {
        // The preview is tied to the window through its native handle.
        printer.SetOwnerWindow(qintptr(window.winId()));
        printer.PreviewReport();
    } else {
        printer.PrintReport();
    }
}

} // namespace

void RunPrintJob(QWidget &window, ReportPrinter &printer, PrintGrid &grdPrint, const QString &folder)
{
    RunJob(window, printer, grdPrint, folder, false);
}

void RunPreviewJob(QWidget &window, ReportPrinter &printer, PrintGrid &grdPrint, const QString &folder)
{
    RunJob(window, printer, grdPrint, folder, true);
}

void RunPageSetup(ReportPrinter &printer)
{
    const PageChoice page = LoadPageChoice();
    printer.SetOrientation(page.orientation);
    printer.SetPaperSize(page.paperSize);
    // Only the code PageSetup returns is used; first, second and text are not read afterwards.
    qint32 first = 1;
    qint32 second = 1;
    QString text;
    const std::optional<QStringList> chosen = SettingsFromPageSetup(printer.PageSetup(first, second, text));
    if (chosen)
        basVcat::gLedger()->SavePrintSettings(kPageSettingsKey, *chosen);
}

bool RunExport(QWidget *window, ReportPrinter &printer, PrintGrid &grdPrint, const NoticeSink &notices)
{
    // optional lets the busy pointer exist only when there is a window while still being released
    // on every return.
    std::optional<BusyPointer> busy;
    if (window)
        busy.emplace(*window);
    printer.SetExportName(QStringLiteral("凭证类别"));
    const bool ran = ExportListing(printer, grdPrint, notices);
    if (ran)
        printer.ExportRan();
    return ran;
}

} // namespace vcat
