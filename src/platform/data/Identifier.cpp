#include "Identifier.h"

#include "DataError.h"

#include <QRegularExpression>

namespace vcat::data {

bool IsIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return pattern.match(name).hasMatch();
}

QString CheckedIdentifier(const QString &name, const QString &what)
{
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
