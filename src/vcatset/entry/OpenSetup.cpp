/*
 * Picks the first setup window by whether the dsign table has any record, and blocks until that
 * window closes.
 */
#include "OpenSetup.h"

#include "basVcat.h"

namespace vcat {

void OpenSetup(const WindowOpener &open)
{
    auto &rsDsign = basVcat::rsDsign();
    rsDsign = basVcat::gLedger()->LedgerDatabase()->OpenRecordset(QStringLiteral("dsign"),
                                                                  dbOpenDynaset);
    // Eof right after opening means dsign is empty; rsDsign is left open for the preset dialog.
    if (rsDsign->Eof()) {
        open(EntryWindow::Presets);
        return;
    }
    rsDsign->Close();
    open(EntryWindow::Editor);
}

} // namespace vcat
