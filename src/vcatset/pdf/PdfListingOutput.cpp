/*
 * Writes the PDF by handing ComponentFolder() and path to PrintListingToPdf, returning its result.
 */
#include "PdfListingOutput.h"

#include "ComponentFolder.h"
#include "ListingPdf.h"

namespace vcat {

bool PdfListingOutput::WritePdf(const QString &path, QStringList &messages)
{
    return PrintListingToPdf(ComponentFolder(), path, messages);
}

} // namespace vcat
