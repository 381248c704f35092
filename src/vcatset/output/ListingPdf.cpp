/*
 * Prints the category listing to a PDF without a display: ledger files guarded, listing filled,
 * head table and templates set, then the report written to a file.
 */
#include "ListingPdf.h"

#include "ListingExport.h"
#include "PdfReport.h"
#include "PrintListing.h"
#include "PrintTable.h"
#include "ReportDefinition.h"
#include "ReportJob.h"

namespace vcat {

bool PrintListingToPdf(const QString &folder, const QString &pdfPath, QStringList &lines)
{
    PrintTable grdPrint;
    ReportDefinition printer;
    GuardLedgerFiles(printer, CollectedNotices(lines));
    FillPrintGrid(grdPrint);
    // table lives until return, so its destructor drops the head table after the PDF is written,
    // or straight away on the early return.
    ReportTable table;
    if (!CreateTbl(printer, grdPrint, folder, table, CollectedNotices(lines)))
        return false;
    PrintReportToFile(printer, pdfPath);
    return true;
}

} // namespace vcat
