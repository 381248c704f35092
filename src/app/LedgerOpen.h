#pragma once

#include "LedgerSession.h"

#include <QDate>
#include <QString>

namespace vcat::app {

// The operator's session on the ledger at url (ledger::OpenSession), with what this program
// tells its user first: a ledger file that is not there is made with `vcatset init`.
ledger::LedgerSession OpenLedgerSession(const QString &url, const QString &operatorName, const QDate &operateDate);

} // namespace vcat::app
