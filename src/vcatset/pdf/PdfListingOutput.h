#pragma once

#include "ListingOutput.h"

namespace vcat {

// The listing as a file with the PDF as well: the editor's print, drawn by Qt Gui alone.
class PdfListingOutput : public ListingOutput {
protected:
    bool WritePdf(const QString &path, QStringList &messages) override;
};

} // namespace vcat
