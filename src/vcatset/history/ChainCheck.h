#pragma once

#include "HistoryEntry.h"

#include <QList>
#include <QString>

namespace vcat::history {

// What the check of the chain found first, walking from the oldest entry.
struct ChainFinding {
    enum class Kind { Whole, Changed, Removed, Inserted };
    Kind kind = Kind::Whole;
    qint64 seq = 0;  // the entry changed or inserted; for a removal, the first number missing
    QString text;    // one Chinese sentence naming the entry
};

// entries: the whole history in the order of their numbers. A removal of the newest entries
// leaves a chain that is whole: only an entry kept elsewhere (its number and hash) shows that.
ChainFinding CheckChain(const QList<HistoryEntry> &entries);

} // namespace vcat::history
