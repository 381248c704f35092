#pragma once

#include "OutputGuard.h"

#include <QString>

class QPrinter;
class QWidget;

namespace vcat {

// The export's save dialog (Excel or CSV). A refused name keeps the dialog open (a native
// dialog opens again) so that the user can choose another; empty when cancelled.
QString AskExportFile(QWidget *owner, const OutputGuard &guard);

// Whether the printer writes a PDF file rather than printing (and is not drawing a preview).
bool PrintsToFile(QPrinter &printer);
// After the print dialog was accepted: while the printer would write a refused file, the
// print dialog opens again on the same settings. False when the user cancels it.
bool SettlePrintFile(QPrinter &printer, QWidget *owner, const OutputGuard &guard);

} // namespace vcat
