/*
 * Builds the hash that links history entries. Each category state becomes a JSON array with its
 * fields in a fixed place, and an entry's fields, the previous hash included, are written as one
 * compact JSON array and hashed with SHA-256. State equality compares the two numeric fields by
 * value, so a Null only ever equals a Null.
 */
#include "HistoryEntry.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace vcat::history {

namespace {

// Numbers are whole; a Null stays a JSON null.
QJsonValue Number(const QVariant &value)
{
    // A non-null value goes in as its whole number, so an int 3 and a qlonglong 3 hash alike.
    return value.isNull() ? QJsonValue() : QJsonValue(value.toLongLong());
}

QJsonValue State(const std::optional<CategoryState> &state)
{
    if (!state)
        return QJsonValue();
    // An absent state is a JSON null, which differs from an array of empty fields.
    return QJsonArray{state->sign, state->name, Number(state->type), state->codes, Number(state->position)};
}

bool SameNumber(const QVariant &a, const QVariant &b)
{
    // A Null equals only another Null; otherwise both sides are compared as whole numbers.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toLongLong() == b.toLongLong();
}

} // namespace

bool CategoryState::operator==(const CategoryState &other) const
{
    return sign == other.sign && name == other.name && SameNumber(type, other.type) && codes == other.codes
           && SameNumber(position, other.position);
}

QString EntryHash(const HistoryEntry &entry)
{
    // The order of these fields is part of every stored hash: reordering them would make every
    // existing chain fail its check.
    const QJsonArray fields{entry.time, entry.operatorName, entry.action, entry.sign,
                            State(entry.before), State(entry.after), entry.prevHash};
    const QByteArray text = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

} // namespace vcat::history
