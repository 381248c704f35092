#pragma once

#include "EditorRows.h"
#include "LedgerService.h"
#include "MessageService.h"

#include <QString>

#include <functional>
#include <optional>

namespace vcat {

// Why a check refuses: the message, its title and icon, exactly as a window shows it.
struct Refusal {
    QString text;
    QString title;
    int style = MsgStyle::Information;
    bool operator==(const Refusal &) const = default;
};

// How many characters (UTF-16 units) a cell of each column takes; the grid cuts the rest.
inline constexpr int kSignWidth = 2;
inline constexpr int kNameWidth = 14;
inline constexpr int kTypeWidth = 30;
inline constexpr int kLimitCodesWidth = 255;

// The chart's answer for an account code asked exactly (empty: none), as the accounts cell
// asks it. The rules take it as an argument, so that they read no state of their own.
using AccountLookup = std::function<QString(const QString &code)>;
AccountLookup ChartLookup(LedgerService &ledger);

// The rules of the entry checks. Each gives its refusal or none and shows nothing, so that it
// runs where no window exists; CheckSign, CheckName and CheckLimitCodes show what they give.
// What a cell of column col (1..4) takes at all: the grid drops control characters and halves
// of surrogate pairs, cuts at the column's width and offers the types from a list. A typed
// entry never meets these refusals; a category that comes by another way does.
std::optional<Refusal> CellInputRefusal(int col, const QString &text);
// Sign and name: not empty, no # or ", not another data row's (upper-cased) text.
std::optional<Refusal> SignRefusal(const QString &text, qint32 row, const EditorRows &rows);
std::optional<Refusal> NameRefusal(const QString &text, qint32 row, const EditorRows &rows);
// The accounts text against the row's type and the chart.
std::optional<Refusal> LimitCodesRefusal(const QString &text, qint32 row, const EditorRows &rows,
                                         const AccountLookup &chart);
// Whether a row of this type text needs restricted accounts: every text but "无限制", the
// empty type cell included. The one rule behind both refusals of a row without accounts.
bool TypeNeedsLimitCodes(const QString &typeText);
// The row commit's own test before the accounts are checked: a restricted type with an
// accounts cell that is empty as it stands (blanks are left to LimitCodesRefusal).
std::optional<Refusal> RowLimitRefusal(const QString &typeText, const QString &accountsCell);

} // namespace vcat
