#pragma once

#include "ListingExport.h"

#include <QString>

class QWidget;

namespace vcat {

class PrintGrid;
class ReportPrinter;

// The editor's output commands. window is the editor: its pointer shows busy while a command
// works and its handle owns the preview. folder holds the report templates.

// Listing, head table, then the print dialog; the head table is dropped afterwards.
void RunPrintJob(QWidget &window, ReportPrinter &printer, PrintGrid &grdPrint, const QString &folder);
// Listing, head table, then the preview owned by window; the head table is dropped afterwards.
void RunPreviewJob(QWidget &window, ReportPrinter &printer, PrintGrid &grdPrint, const QString &folder);
// The saved page settings into printer, its page-setup dialog, the choice saved.
void RunPageSetup(ReportPrinter &printer);
// ExportListing under the busy pointer of window (when there is one). Gives back whether it ran.
bool RunExport(QWidget *window, ReportPrinter &printer, PrintGrid &grdPrint,
               const NoticeSink &notices = MessageBoxNotices());

} // namespace vcat
