#pragma once

#include "ChainCheck.h"
#include "HistoryStart.h"

#include <optional>

namespace vcat::history {

// What --verify says of a ledger's history: whether it reaches back to its start unbroken and,
// given a head kept elsewhere, still reaches that head.
struct HistoryVerdict {
    bool whole = true;
    qint64 seq = 0;   // the first entry found wrong; 0 otherwise
    QString text;     // one Chinese sentence
    ChainHead head;   // the last entry (number -1 when there is none)
};

HistoryVerdict JudgeHistory(const StoredStart &start, const QList<HistoryEntry> &entries,
                            const std::optional<ChainHead> &kept = std::nullopt);

// Why a change is refused, and what --verify names.
QString LostTableText(const QString &table);
QString ExtraMarkText();
QString LostMarkText();
QString LostStartText();
QString LostAllText();

} // namespace vcat::history
