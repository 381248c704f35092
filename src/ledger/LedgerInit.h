#pragma once

#include "DemoLedger.h"

#include <QString>
#include <QStringList>

namespace vcat::ledger {

struct InitResult {
    bool created = false; // false: the place already holds a file or tables, nothing was changed
    QString where;        // the database as shown to the user, never with a password
    QStringList summary;  // what was created, one line each
};

// Creates a demo ledger at url only in a new SQLite file, an empty SQLite file, or a
// PostgreSQL database that holds nothing a user made (created when missing; PUBLIC then loses
// CONNECT on it, in the same transaction). Anything else is left exactly as it is, also when
// another init of the same place runs at the same time. Throws DataError when the ledger
// cannot be written.
InitResult InitDemoLedger(const QString &url, DemoKind kind);

} // namespace vcat::ledger
