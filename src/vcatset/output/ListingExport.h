#pragma once

#include "ExportWriter.h"
#include "Notices.h"

#include <QString>
#include <QStringList>

namespace vcat {

class ReportDefinition;
class ReportGrid;

// The editor's export of the category listing, as far as it needs no window, on gLedger's
// account set.

// No output of printer may write over the files of gLedger's databases; a dialog's choice of
// one is told to notices (information, "提示信息").
void GuardLedgerFiles(ReportDefinition &printer, const NoticeSink &notices = MessageBoxNotices());
// Listing, then the export's column definition and run. Gives back whether it ran; without a
// category it tells so.
bool ExportListing(ReportDefinition &printer, ReportGrid &grdPrint, const NoticeSink &notices = MessageBoxNotices());

// For callers without a display: the export written to path in that format. Gives back
// whether the file was written; lines gets the messages the editor would have shown (the
// reason when nothing was written). Failures of storage or of the file are thrown.
bool ExportListingToFile(const QString &path, ExportFormat format, QStringList &lines);

} // namespace vcat
