/*
 * Checks names before they go into SQL text; QuotedIdentifier quotes only names that pass the
 * check and throws for the rest.
 */
#include "Identifier.h"

#include "DataError.h"

#include "AsciiText.h"

namespace vcat::data {

bool IsIdentifier(const QString &name)
{
    return ascii::IsWord(name, 1, 63) && !ascii::IsDigit(name.front());
}

QString CheckedIdentifier(const QString &name, const QString &what)
{
    // The message shows at most 64 characters of the name, so an overlong name stays short there.
    if (!IsIdentifier(name))
        throw DataError(DataErrorNumber::Other, QStringLiteral("名称不合规定: %1").arg(name.left(64)),
                        QStringLiteral("CheckedIdentifier"), {},
                        QStringLiteral("%1 \"%2\" is not a valid name").arg(what, name.left(64)));
    return name;
}

QString QuotedIdentifier(const QString &name)
{
    return QLatin1Char('"') + CheckedIdentifier(name, QStringLiteral("name")) + QLatin1Char('"');
}

} // namespace vcat::data
