#pragma once

#include "OutputGuard.h"

#include <QString>

class QPrinter;
class QWidget;

namespace vcat {

// The export's save dialog (Excel or CSV), opened in the user's documents folder on name with
// the ending of the chosen type (when a name is given). A refused name keeps the dialog open (a
// native dialog opens again) so that the user can choose another; empty when cancelled.
QString AskExportFile(QWidget *owner, const OutputGuard &guard, const QString &name = {});
// Where the export's save dialog opens: the user's documents folder, else the home folder.
QString ExportFolder();

// Whether the printer writes a PDF file rather than printing (and is not drawing a preview).
bool PrintsToFile(QPrinter &printer);
// After the print dialog was accepted: while the printer would write a refused file, the
// print dialog opens again on the same settings. False when the user cancels it.
bool SettlePrintFile(QPrinter &printer, QWidget *owner, const OutputGuard &guard);

} // namespace vcat
