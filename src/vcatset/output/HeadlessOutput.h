#pragma once

#include "ExportWriter.h"

#include <QString>
#include <QStringList>

namespace vcat {

// The print and the export of the editor for callers without a window, on gLedger's account
// set. Each gives back whether the file was written; lines gets the messages the editor would
// have shown (the reason when nothing was written). Failures of storage or of the file are
// thrown.
bool PrintListingToPdf(const QString &folder, const QString &pdfPath, QStringList &lines);
bool ExportListingToFile(const QString &path, ExportFormat format, QStringList &lines);

} // namespace vcat
