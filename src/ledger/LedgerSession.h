#pragma once

#include "SqlDatabase.h"
#include "SqlLedgerService.h"
#include "SqlLoginService.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace vcat::ledger {

// A ledger opened for one signed-in operator: both services initialised.
struct LedgerSession {
    std::shared_ptr<data::SqlDatabase> settings;
    std::shared_ptr<SqlLedgerService> ledger;
    std::shared_ptr<SqlLoginService> login;
};

// Opens the settings database at url (never creates it) for operatorName. url is the one the
// operator gave: its server counts as named (NameServer). Nothing in the database is written
// before it is recognised as a ledger; a file that is refused keeps every byte. ztNum empty: the
// account set with the lowest number; the year is that of operateDate when the set has it,
// else its latest. Throws DataError: 3146 when url cannot be opened, 3078 when it holds no
// ledger, 3000 for an unknown operator.
LedgerSession OpenSession(const QString &url, const QString &operatorName, const QDate &operateDate = {},
                          const QString &ztNum = {});

// The SQLite file a ledger URL names, as written (possibly empty or ":memory:"), before anything
// is opened; nullopt for a server's ledger or a URL that the open will refuse.
std::optional<QString> LedgerFileOf(const QString &url);

} // namespace vcat::ledger
