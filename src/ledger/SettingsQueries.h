#pragma once

#include "SqlDatabase.h"

#include <QString>

namespace vcat::ledger {

// Reads of the settings database shared by the ledger and the login service.

// The display name of a function; the code itself when the database names none.
QString FunctionDisplayName(data::SqlDatabase &settings, const QString &functionCode);
bool OperatorExists(data::SqlDatabase &settings, const QString &operatorName);
bool OperatorHasRight(data::SqlDatabase &settings, const QString &operatorName, const QString &functionCode);

} // namespace vcat::ledger
