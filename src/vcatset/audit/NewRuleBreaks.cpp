#include "NewRuleBreaks.h"

#include "RestrictionTerms.h"
#include "VoucherCheck.h"
#include "VoucherNumber.h"

#include <QStringList>

namespace vcat::audit {

namespace {

enum Rule { Old = 0, New = 1 };

// r: the codes of both rules, each row marked with its rule; empty codes are none.
QString CodeRows(const CategoryRule &was, const CategoryRule &now, QVariantList &params)
{
    QStringList rows;
    const auto add = [&](const CategoryRule &rule, Rule which) {
        for (const QString &code : rule.codes) {
            if (code.isEmpty())
                continue;
            rows << QStringLiteral("SELECT CAST(? AS integer) AS k, CAST(? AS varchar(40)) AS ccode");
            params << int(which) << code;
        }
    };
    add(was, Old);
    add(now, New);
    if (rows.isEmpty())
        return QStringLiteral("SELECT CAST(NULL AS integer) AS k, CAST(NULL AS varchar(40)) AS ccode WHERE 1 = 0");
    return rows.join(QStringLiteral(" UNION ALL "));
}

} // namespace

NewRuleBreaks FindNewRuleBreaks(Database &db, const QString &sign, const CategoryRule &was,
                                const CategoryRule &now, int shown)
{
    NewRuleBreaks found;
    const int newType = check::RestrictionType(now.itype);
    if (newType == 0)
        return found;
    QVariantList params;
    const QString codes = CodeRows(was, now, params);
    // The chart's accounts are matched once against the codes of both rules (m: the accounts
    // on either rule's codes, marked per rule); every line's account is one of the chart (the
    // ledger takes no other), so a line finds its marks by equality instead of trying every
    // code. Both rules are then judged in the one grouping of the category's lines, and the
    // count of the breaking vouchers rides on each of the first rows.
    const QString statement =
        QStringLiteral("WITH r AS (%1), "
                       "m AS (SELECT c.ccode, MAX(CASE WHEN r.k = 1 THEN 1 ELSE 0 END) AS n, "
                       "MAX(CASE WHEN r.k = 0 THEN 1 ELSE 0 END) AS o FROM GL_chart c JOIN r ON %4 GROUP BY c.ccode) "
                       "SELECT iperiod, ino_id, COUNT(*) OVER () AS vouchers FROM ("
                       "SELECT a.iperiod, a.ino_id, %2 AS breaks, %3 AS broke "
                       "FROM GL_accvouch a LEFT JOIN m ON m.ccode = a.ccode "
                       "WHERE a.csign = ? GROUP BY a.iperiod, a.ino_id) j "
                       "WHERE breaks = 1 AND broke = 0 ORDER BY iperiod, ino_id LIMIT ?")
            .arg(codes, BreaksRule(QStringLiteral("CAST(? AS integer)"), QStringLiteral("m.n = 1")),
                 BreaksRule(QStringLiteral("CAST(? AS integer)"), QStringLiteral("m.o = 1")),
                 OnRestrictedCode(QStringLiteral("r"), QStringLiteral("c")));
    // Each judging term names its type twice (RestrictionTerms.h).
    const int oldType = check::RestrictionType(was.itype);
    params << newType << newType << oldType << oldType << sign << qMax(shown, 1);
    auto rs = db.OpenRecordset(statement, dbOpenSnapshot, params);
    for (; !rs->Eof(); rs->MoveNext()) {
        found.vouchers = rs->Fields(QStringLiteral("vouchers")).Value.toInt();
        if (found.first.size() < shown)
            found.first.append({rs->Fields(QStringLiteral("iperiod")).Value.toInt(),
                                VoucherNumber(rs->Fields(QStringLiteral("ino_id")).Value)});
    }
    rs->Close();
    return found;
}

bool SameRule(const CategoryRule &a, const CategoryRule &b)
{
    const int type = check::RestrictionType(a.itype);
    if (type != check::RestrictionType(b.itype))
        return false;
    const auto codeSet = [](const QStringList &codes) {
        QStringList set = codes;
        set.removeAll(QString());
        set.sort();
        set.removeDuplicates();
        return set;
    };
    return type == 0 || codeSet(a.codes) == codeSet(b.codes);
}

QString VoucherLabel(const NewRuleBreaks::Voucher &voucher)
{
    return QStringLiteral("%1-%2").arg(voucher.period).arg(voucher.number, 4, 10, QLatin1Char('0'));
}

} // namespace vcat::audit
