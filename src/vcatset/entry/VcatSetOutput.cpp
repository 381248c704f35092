#include "VcatSetModule.h"

#include "DataError.h"
#include "HeadlessOutput.h"
#include "HelpFile.h"
#include "ReportError.h"
#include "basVcat.h"

namespace vcat {

namespace {

// The listing reads through gLedger; the host's service is given back when the call is over.
struct LedgerForCall {
    explicit LedgerForCall(const LedgerServicePtr &ledger) { basVcat::SetLedger(ledger); }
    ~LedgerForCall() { basVcat::ReleaseEditorState(); }
};

} // namespace

bool VcatSetModule::WriteListing(const LedgerServicePtr &ledger, Format format, const QString &path,
                                 QStringList &messages)
{
    try {
        LedgerForCall held(ledger);
        switch (format) {
        case Format::Pdf:
            return PrintListingToPdf(ComponentFolder(), path, messages);
        case Format::Xlsx:
            return ExportListingToFile(path, ExportFormat::Xlsx, messages);
        case Format::Csv:
            return ExportListingToFile(path, ExportFormat::Csv, messages);
        }
    } catch (const DataError &e) {
        messages.append(QStringLiteral("%1 %2").arg(e.Number()).arg(e.Description()));
    } catch (const std::exception &e) {
        messages.append(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace vcat
