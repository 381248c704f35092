#pragma once

#include "Recordset.h"

#include <QString>
#include <QVariant>

namespace vcat::history {

// A Null field reads as the empty text.
inline QString TextOf(const Recordset &rs, const QString &name)
{
    const QVariant v = rs.Fields(name).Value;
    return v.isNull() ? QString() : v.toString();
}

// A whole number as one type whatever the engine gives; Null stays Null.
inline QVariant NumberOf(const Recordset &rs, const QString &name)
{
    const QVariant v = rs.Fields(name).Value;
    return v.isNull() ? QVariant() : QVariant(v.toLongLong());
}

} // namespace vcat::history
