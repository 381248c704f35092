#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace vcat::history {

// What the history calls each change, as the auditor reads it.
namespace Action {
inline const QString Added = QStringLiteral("新增");
inline const QString Changed = QStringLiteral("修改");
inline const QString Deleted = QStringLiteral("删除");
inline const QString Reordered = QStringLiteral("排序");
inline const QString Preset = QStringLiteral("预置");
inline const QString Imported = QStringLiteral("引入");
// The chain's first entry, number 0: no category, written when the history starts.
inline const QString Start = QStringLiteral("起始");
} // namespace Action

// One category as stored: type and position as their numbers (Null when unset), the codes
// sorted and comma-joined, since dsigns keeps no order of its own.
struct CategoryState {
    QString sign;
    QString name;
    QVariant type;
    QString codes;
    QVariant position;

    bool operator==(const CategoryState &other) const;
};

struct HistoryEntry {
    qint64 seq = 0; // 0 for the start, 1 for the first change; not hashed, the chain itself gives the order
    QString time;   // yyyy-MM-dd HH:mm:ss
    QString operatorName;
    QString action;
    QString sign;   // after the change; the old sign for a delete; empty for the start
    std::optional<CategoryState> before;
    std::optional<CategoryState> after;
    QString prevHash; // empty for the first entry
    QString hash;     // SHA-256 in lower-case hex

    bool operator==(const HistoryEntry &) const = default;
};

// The SHA-256 over every field of the entry but seq and hash, previous hash included. The
// fields go in as one compact JSON array, so no field's text can pass for another's.
QString EntryHash(const HistoryEntry &entry);

} // namespace vcat::history
