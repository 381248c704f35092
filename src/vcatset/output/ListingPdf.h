#pragma once

#include <QString>
#include <QStringList>

namespace vcat {

// The editor's print of the category listing as a PDF file, for callers without a display, on
// gLedger's account set: templates from folder, the saved page settings. Gives back whether
// the file was written; lines gets the messages the editor would have shown (the reason when
// nothing was written). Failures of storage or of the file are thrown. Qt Gui is all it needs.
bool PrintListingToPdf(const QString &folder, const QString &pdfPath, QStringList &lines);

} // namespace vcat
