/*
 * Builds the category listing's export: the listing is filled into the grid, the grid becomes the
 * printer's data source, and the export columns are declared between two framing definition calls.
 */
#include "ListingExport.h"

#include "MessageService.h"
#include "PrintListing.h"
#include "PrintTable.h"
#include "ReportDefinition.h"
#include "basVcat.h"

namespace vcat {

namespace {

constexpr qint32 kTextKind = 10;
// The longest sign, name, type text and account list the editor takes.
constexpr qint32 kExportSizes[] = {2, 14, 10, 255};

} // namespace

void GuardLedgerFiles(ReportDefinition &printer, const NoticeSink &notices)
{
    // The lambda captures the sink by value, so the sink need not outlive this call.
    printer.SetProtectedFiles(basVcat::gLedger()->DatabaseFiles(), [notices](const QString &text) {
        notices(text, MsgStyle::Information, QStringLiteral("提示信息"));
    });
}

bool ExportListing(ReportDefinition &printer, ReportGrid &grdPrint, const NoticeSink &notices)
{
    GuardLedgerFiles(printer, notices);
    FillPrintGrid(grdPrint);
    printer.SetDataObject(nullptr);
    printer.SetDataGrid(&grdPrint);
    // Row 0 is the header, so a single row means there is no category.
    if (grdPrint.Rows() == 1) {
        notices(QStringLiteral("没有可输出的内容！"), MsgStyle::Information, QStringLiteral("提示信息"));
        return false;
    }
    // A call with -1 and the column count comes first, then one call per column with its header
    // text, kind and width, then one with -2; kExportSizes holds one width for each of the four
    // columns FillPrintGrid makes.
    printer.DefineExport(-1, QString(), 0, grdPrint.Cols());
    for (int c = 0; c < grdPrint.Cols(); ++c)
        printer.DefineExport(c, grdPrint.TextMatrix(0, c), kTextKind, kExportSizes[c]);
    printer.DefineExport(-2, QString(), 0, 0);
    return true;
}

bool ExportListingToFile(const QString &path, ExportFormat format, QStringList &lines)
{
    PrintTable grdPrint;
    ReportDefinition printer;
    printer.SetExportTarget(path, format);
    return ExportListing(printer, grdPrint, CollectedNotices(lines));
}

} // namespace vcat
