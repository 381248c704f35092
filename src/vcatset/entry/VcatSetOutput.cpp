/*
 * Writes the listing to a PDF, XLSX or CSV file using the caller's ledger, and collects messages
 * for the caller.
 */
#include "VcatSetOutput.h"

#include "BorrowedState.h"
#include "HeadlessOutput.h"
#include "HelpFile.h"

namespace vcat {

bool VcatSetOutput::WriteListing(const LedgerServicePtr &ledger, Format format, const QString &path,
                                 QStringList &messages)
{
    // Lives until the function returns, so every format branch runs on the caller's ledger.
    BorrowedState state(ledger);
    switch (format) {
    case Format::Pdf:
        return PrintListingToPdf(ComponentFolder(), path, messages);
    case Format::Xlsx:
        return ExportListingToFile(path, ExportFormat::Xlsx, messages);
    case Format::Csv:
        return ExportListingToFile(path, ExportFormat::Csv, messages);
    }
    // Reached only by a Format value outside the three handled cases.
    return false;
}

} // namespace vcat
