/*
 * Writes the category listing to a file in the chosen format. Excel and CSV go through
 * ExportListingToFile; PDF goes through the virtual WritePdf, which here only throws.
 */
#include "ListingOutput.h"

#include "BorrowedState.h"
#include "ListingExport.h"

#include <stdexcept>

namespace vcat {

bool ListingOutput::WriteListing(const LedgerServicePtr &ledger, Format format, const QString &path,
                                 QStringList &messages)
{
    // Kept alive across the whole switch, so each writer runs inside its scope.
    BorrowedState state(ledger);
    switch (format) {
    case Format::Pdf:
        return WritePdf(path, messages);
    case Format::Xlsx:
        return ExportListingToFile(path, ExportFormat::Xlsx, messages);
    case Format::Csv:
        return ExportListingToFile(path, ExportFormat::Csv, messages);
    }
    // Reached only for a Format value outside the three named cases.
    return false;
}

bool ListingOutput::WritePdf(const QString &, QStringList &)
{
    throw std::logic_error("这个插件不写 PDF：请载入 VcatSetPdf");
}

} // namespace vcat
