#pragma once

#include <QString>

namespace vcat::app {

// Where the demo ledger lives: demo-ledger.sqlite in the user's data folder
// ($XDG_DATA_HOME/vcatset, else ~/.local/share/vcatset). Creates nothing.
QString DemoLedgerPath();

// The URL of the demo ledger; on first use it is created empty, so the first start shows the
// preset dialog. Throws DataError when it cannot be created.
QString DemoLedgerUrl();

} // namespace vcat::app
