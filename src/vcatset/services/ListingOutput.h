#pragma once

#include "VcatOutput.h"

namespace vcat {

// The listing as a file behind VcatOutput: the editor's export (Excel, CSV) here, where only
// Qt Core is at hand; the PDF where Qt Gui is (PdfListingOutput).
class ListingOutput : public VcatOutput {
public:
    bool WriteListing(const LedgerServicePtr &ledger, Format format, const QString &path,
                      QStringList &messages) override;

protected:
    // This floor draws nothing: a PDF is refused with std::logic_error.
    virtual bool WritePdf(const QString &path, QStringList &messages);
};

} // namespace vcat
