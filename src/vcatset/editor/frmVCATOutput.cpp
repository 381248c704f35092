#include "frmVCAT.h"

#include "ComponentFolder.h"
#include "OutputCommands.h"

namespace vcat {

// The output commands: templates are looked for in the component's own folder.
void frmVCAT::PrintJob() { RunPrintJob(*this, *ReportPrinter1, *grdPrint, ComponentFolder()); }

void frmVCAT::PreviewJob() { RunPreviewJob(*this, *ReportPrinter1, *grdPrint, ComponentFolder()); }

void frmVCAT::ExportData() { RunExport(this, *ReportPrinter1, *grdPrint); }

void frmVCAT::SetupPage() { RunPageSetup(*ReportPrinter1); }

} // namespace vcat
