#include "OutputCommands.h"

#include "BusyPointer.h"
#include "MessageService.h"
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

constexpr qint32 kTextKind = 10;
// The longest sign, name, type text and account list the editor takes.
constexpr qint32 kExportSizes[] = {2, 14, 10, 255};

void RunJob(QWidget &window, ReportPrinter &printer, PrintGrid &grdPrint, const QString &folder, bool preview)
{
    BusyPointer busy(window);
    GuardLedgerFiles(printer);
    FillPrintGrid(grdPrint);
    ReportTable table;
    if (!CreateTbl(printer, grdPrint, folder, table))
        return;
    if (preview) {
        printer.SetOwnerWindow(qintptr(window.winId()));
        printer.PreviewReport();
    } else {
        printer.PrintReport();
    }
}

} // namespace

void GuardLedgerFiles(ReportPrinter &printer, const NoticeSink &notices)
{
    printer.SetProtectedFiles(basVcat::gLedger()->DatabaseFiles(), [notices](const QString &text) {
        notices(text, MsgStyle::Information, QStringLiteral("提示信息"));
    });
}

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
    qint32 first = 1;
    qint32 second = 1;
    QString text;
    const std::optional<QStringList> chosen = SettingsFromPageSetup(printer.PageSetup(first, second, text));
    if (chosen)
        basVcat::gLedger()->SavePrintSettings(kPageSettingsKey, *chosen);
}

bool RunExport(QWidget *window, ReportPrinter &printer, PrintGrid &grdPrint, const NoticeSink &notices)
{
    std::optional<BusyPointer> busy;
    if (window)
        busy.emplace(*window);
    GuardLedgerFiles(printer, notices);
    FillPrintGrid(grdPrint);
    printer.SetDataObject(nullptr);
    printer.SetDataGrid(&grdPrint);
    if (grdPrint.Rows() == 1) {
        notices(QStringLiteral("没有可输出的内容！"), MsgStyle::Information, QStringLiteral("提示信息"));
        return false;
    }
    printer.DefineExport(-1, QString(), 0, grdPrint.Cols());
    for (int c = 0; c < grdPrint.Cols(); ++c)
        printer.DefineExport(c, grdPrint.TextMatrix(0, c), kTextKind, kExportSizes[c]);
    printer.DefineExport(-2, QString(), 0, 0);
    return true;
}

} // namespace vcat
