#pragma once

#include "EditorRows.h"
#include "MessageService.h"

#include <QString>

#include <optional>

namespace vcat {

// Why a check refuses: the message, its title and icon, exactly as a window shows it.
struct Refusal {
    QString text;
    QString title;
    int style = MsgStyle::Information;
    bool operator==(const Refusal &) const = default;
};

// The rules of the entry checks. Each gives its refusal or none and shows nothing, so that it
// runs where no window exists; CheckSign, CheckName and CheckLimitCodes show what they give.
// Sign and name: not empty, no # or ", not another data row's (upper-cased) text.
std::optional<Refusal> SignRefusal(const QString &text, qint32 row, const EditorRows &rows);
std::optional<Refusal> NameRefusal(const QString &text, qint32 row, const EditorRows &rows);
// The accounts text against the row's type and the ledger's chart.
std::optional<Refusal> LimitCodesRefusal(const QString &text, qint32 row, const EditorRows &rows);
// Whether a row of this type text needs restricted accounts: every text but "无限制", the
// empty type cell included. The one rule behind both refusals of a row without accounts.
bool TypeNeedsLimitCodes(const QString &typeText);
// The row commit's own test before the accounts are checked: a restricted type with an
// accounts cell that is empty as it stands (blanks are left to LimitCodesRefusal).
std::optional<Refusal> RowLimitRefusal(const QString &typeText, const QString &accountsCell);

} // namespace vcat
