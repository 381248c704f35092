#include "RestrictionTerms.h"

namespace vcat::audit {

QString OnRestrictedCode(const QString &codeAlias)
{
    return QStringLiteral("substr(a.ccode, 1, length(%1.ccode)) = %1.ccode").arg(codeAlias);
}

// Types 1 and 2 want a matched line with a debit (credit), 3 no matched line, 4 one.
QString BreaksRule(const QString &type, const QString &matched)
{
    return QStringLiteral("CASE %1 "
                          "WHEN 1 THEN 1 - MAX(CASE WHEN %2 AND a.md <> 0 THEN 1 ELSE 0 END) "
                          "WHEN 2 THEN 1 - MAX(CASE WHEN %2 AND a.mc <> 0 THEN 1 ELSE 0 END) "
                          "WHEN 3 THEN MAX(CASE WHEN %2 THEN 1 ELSE 0 END) "
                          "WHEN 4 THEN 1 - MAX(CASE WHEN %2 THEN 1 ELSE 0 END) ELSE 0 END")
        .arg(type, matched);
}

} // namespace vcat::audit
