/*
 * Ranks PostgreSQL TLS modes by their place in one ordered list, so two modes compare by index and
 * an unknown or empty one ranks -1.
 */
#include "TlsMode.h"

#include <QStringList>

namespace vcat::data {

namespace {
const QStringList kModes = {QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
                            QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
} // namespace

int TlsModeRank(const QString &mode)
{
    return int(kModes.indexOf(mode));
}

bool IsTlsMode(const QString &mode)
{
    return TlsModeRank(mode) >= 0;
}

QString StrongerTlsMode(const QString &a, const QString &b)
{
    // On a tie b is not taken: two equal modes, or two unknown ones, give a back unchanged.
    return TlsModeRank(b) > TlsModeRank(a) ? b : a;
}

QString DefaultTlsMode()
{
    const QString mode = qEnvironmentVariable("PGSSLMODE");
    // An unset or unknown PGSSLMODE ranks -1 here and falls back to prefer.
    return IsTlsMode(mode) ? mode : QStringLiteral("prefer");
}

} // namespace vcat::data
