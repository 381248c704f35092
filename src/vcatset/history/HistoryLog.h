#pragma once

#include "HistoryEntry.h"
#include "HistoryTable.h"

#include "LedgerService.h"

#include <QHash>

#include <optional>

namespace vcat::history {

// The history of one transaction of category changes: made inside the transaction, so an entry
// is written, or rolled back, with the change it describes. The chain's head is read at the
// first entry and carried on from there; a history that lost its start refuses the change.
class HistoryLog {
public:
    explicit HistoryLog(LedgerService &ledger);

    // One entry for the change from before to after (either may be absent); nothing when the
    // category was left as it was.
    void Record(const QString &action, const std::optional<CategoryState> &before,
                const std::optional<CategoryState> &after);

private:
    LedgerService &m_ledger;
    HistoryPlace m_place;
    std::optional<ChainHead> m_head;
};

// The category as stored now, found by its id or its sign; none when there is no such row.
std::optional<CategoryState> StoredStateOfId(Database &db, qlonglong id);
std::optional<CategoryState> StoredStateOfSign(Database &db, const QString &sign);
// Every category as stored now, by sign: two reads, whatever the number of categories.
QHash<QString, CategoryState> StoredStates(Database &db);
// The same, row by row as read: two rows whose signs read alike (bytes that are no UTF-8 in
// a SQLite file) are both there.
QList<CategoryState> StoredStateList(Database &db);

} // namespace vcat::history
