#include "RestrictionTerms.h"

namespace vcat::audit {

QString OnRestrictedCode(const QString &codeAlias, const QString &accountAlias)
{
    return QStringLiteral("substr(%2.ccode, 1, length(%1.ccode)) = %1.ccode").arg(codeAlias, accountAlias);
}

// Types 1 and 2 want a matched line with a debit (credit), 3 no matched line, 4 one. hit is
// whether a line counts for the type; one aggregate per voucher, whatever the type: the voucher
// breaks 1, 2 and 4 without a hit (1 - 0) and 3 with one (|0 - 1|); other types count no hit.
QString BreaksRule(const QString &type, const QString &matched)
{
    return QStringLiteral("ABS(CASE WHEN %1 IN (1, 2, 4) THEN 1 ELSE 0 END - MAX(CASE WHEN %2 THEN CASE %1 "
                          "WHEN 1 THEN CASE WHEN a.md <> 0 THEN 1 ELSE 0 END "
                          "WHEN 2 THEN CASE WHEN a.mc <> 0 THEN 1 ELSE 0 END "
                          "WHEN 3 THEN 1 WHEN 4 THEN 1 ELSE 0 END ELSE 0 END))")
        .arg(type, matched);
}

} // namespace vcat::audit
