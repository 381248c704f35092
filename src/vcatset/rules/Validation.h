#pragma once

#include "EditorRows.h"
#include "EntryRules.h"
#include "HostBool.h"

#include <QStringList>

namespace vcat {

// Each check shows the refusal of its rule (EntryRules.h), if any, and gives HostTrue (passed)
// or HostFalse.
HostBool CheckSign(const QString &text, qint32 row, const EditorRows &rows);
HostBool CheckName(const QString &text, qint32 row, const EditorRows &rows);
HostBool CheckLimitCodes(const QString &text, qint32 row, const EditorRows &rows);
// Splits an accepted account list into its codes; no empty last element.
QStringList SplitCodes(const QString &text);

// What a finished cell edit turns the typed text into.
QString NormaliseSignOrName(const QString &text);   // trimmed, upper case
QString NormaliseLimitCodes(const QString &text);   // trimmed, one trailing comma dropped
// Whether choosing this type text empties the row's accounts cell (only "无限制" does).
bool TypeClearsLimitCodes(const QString &typeText);

} // namespace vcat
