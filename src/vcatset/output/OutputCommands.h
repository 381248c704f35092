#pragma once

#include "Notices.h"

#include <QString>

class QWidget;

namespace vcat {

class PrintGrid;
class ReportPrinter;

// The editor's output commands. window is the editor: its pointer shows busy while a command
// works and its handle owns the preview. folder holds the report templates.

// No output of printer may write over the files of gLedger's databases; a dialog's choice of
// one is told to notices (information, "提示信息").
void GuardLedgerFiles(ReportPrinter &printer, const NoticeSink &notices = MessageBoxNotices());
// Listing, head table, then the print dialog; the head table is dropped afterwards.
void RunPrintJob(QWidget &window, ReportPrinter &printer, PrintGrid &grdPrint, const QString &folder);
// Listing, head table, then the preview owned by window; the head table is dropped afterwards.
void RunPreviewJob(QWidget &window, ReportPrinter &printer, PrintGrid &grdPrint, const QString &folder);
// The saved page settings into printer, its page-setup dialog, the choice saved.
void RunPageSetup(ReportPrinter &printer);
// Listing, then the export's column definition and run. Gives back whether it ran.
bool RunExport(QWidget *window, ReportPrinter &printer, PrintGrid &grdPrint,
               const NoticeSink &notices = MessageBoxNotices());

} // namespace vcat
