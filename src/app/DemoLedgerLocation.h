#pragma once

#include <QString>

namespace vcat::app {

// The URL of the demo ledger in the user's data folder; on first use it is created empty, so
// the first start shows the preset dialog. Throws DataError when it cannot be created.
QString DemoLedgerUrl();

} // namespace vcat::app
