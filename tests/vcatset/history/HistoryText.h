#pragma once

#include "HistoryEntry.h"

#include <QStringList>

namespace vcat::test {

// A category state as "sign,name,type,codes,position" ("-" when absent, "" for a Null number).
inline QString StateText(const std::optional<history::CategoryState> &s)
{
    if (!s)
        return QStringLiteral("-");
    auto number = [](const QVariant &v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); };
    return QStringList{s->sign, s->name, number(s->type), s->codes, number(s->position)}.join(QLatin1Char(','));
}

// One entry as "action|sign|before|after": readable when a comparison fails.
inline QString EntryText(const history::HistoryEntry &e)
{
    return QStringList{e.action, e.sign, StateText(e.before), StateText(e.after)}.join(QLatin1Char('|'));
}

inline QStringList EntryTexts(const QList<history::HistoryEntry> &entries)
{
    QStringList texts;
    for (const history::HistoryEntry &e : entries)
        texts << EntryText(e);
    return texts;
}

} // namespace vcat::test
