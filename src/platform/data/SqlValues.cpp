/*
 * Converts values at the engine boundary: ToSql widens small integers and turns a null string into
 * empty text before binding, and FromSql folds every null read back into one empty QVariant.
 */
#include "SqlValues.h"

#include <QString>

namespace vcat::data {

QVariant ToSql(const QVariant &value)
{
    if (!value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // Small integer types bind as int; UInt, Long and ULong as long long.
        return QVariant(value.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QVariant(value.toLongLong());
    case QMetaType::QString:
        // A null QString binds as empty text, not as Null.
        if (value.toString().isNull())
            return QVariant(QStringLiteral(""));
        return value;
    default:
        return value;
    }
}

QVariant FromSql(const QVariant &value)
{
    // A typed null, such as a null string from a text column, becomes the empty QVariant.
    return value.isNull() ? QVariant() : value;
}

} // namespace vcat::data
