#include "RestrictionCheck.h"

#include "VoucherFilter.h"

#include <QHash>

namespace vcat::audit {

namespace {

// r: restricted codes of restricted categories (an empty code would match every account).
// v: one row per voucher with what its lines hold on those codes.
// j: whether the voucher breaks its category's rule.
// The result: per sign the vouchers checked and breaking, then the lines of breaking vouchers.
const char kStatement[] =
    "WITH r AS (SELECT s.csign, s.ccode FROM dsigns s JOIN dsign d ON d.csign = s.csign "
    "WHERE d.itype IN (1, 2, 3, 4) AND s.ccode <> ''), "
    "v AS (SELECT a.iperiod, a.csign, a.ino_id, MIN(a.dbill_date) AS dbill, "
    "MAX(CASE WHEN r.ccode IS NULL THEN 0 ELSE 1 END) AS hit, "
    "MAX(CASE WHEN r.ccode IS NOT NULL AND a.md <> 0 THEN 1 ELSE 0 END) AS hitdebit, "
    "MAX(CASE WHEN r.ccode IS NOT NULL AND a.mc <> 0 THEN 1 ELSE 0 END) AS hitcredit "
    "FROM GL_accvouch a LEFT JOIN r ON r.csign = a.csign AND substr(a.ccode, 1, length(r.ccode)) = r.ccode "
    "WHERE 1 = 1%1 GROUP BY a.iperiod, a.csign, a.ino_id), "
    "j AS (SELECT v.iperiod, v.csign, v.ino_id, v.dbill, CASE d.itype WHEN 1 THEN 1 - v.hitdebit "
    "WHEN 2 THEN 1 - v.hitcredit WHEN 3 THEN v.hit WHEN 4 THEN 1 - v.hit ELSE 0 END AS breaks "
    "FROM v LEFT JOIN dsign d ON d.csign = v.csign) "
    "SELECT 0 AS kind, csign, CAST(NULL AS integer) AS iperiod, CAST(NULL AS integer) AS ino_id, "
    "CAST(NULL AS date) AS dbill, CAST(NULL AS varchar(40)) AS ccode, CAST(NULL AS integer) AS inid, "
    "COUNT(*) AS checked, SUM(breaks) AS breaking FROM j GROUP BY csign "
    "UNION ALL "
    "SELECT 1, j.csign, j.iperiod, j.ino_id, j.dbill, l.ccode, l.inid, 0, 0 FROM j "
    "JOIN GL_accvouch l ON l.iperiod = j.iperiod AND l.csign = j.csign AND l.ino_id = j.ino_id "
    "WHERE j.breaks = 1 "
    "ORDER BY kind, iperiod, csign, ino_id, inid";

QList<AuditCategory> ReadCategories(Database &db, const AuditFilter &filter)
{
    QString where;
    QVariantList params;
    if (!filter.sign.isEmpty()) {
        where = QStringLiteral(" WHERE csign = ?");
        params << filter.sign;
    }
    QList<AuditCategory> categories;
    QHash<QString, qsizetype> index;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT csign, ctext, itype FROM dsign") + where
                                   + QStringLiteral(" ORDER BY isignseq, csign"),
                               dbOpenSnapshot, params);
    for (; !rs->Eof(); rs->MoveNext()) {
        AuditCategory c;
        c.sign = rs->Fields(QStringLiteral("csign")).Value.toString();
        c.name = rs->Fields(QStringLiteral("ctext")).Value.toString();
        c.itype = rs->Fields(QStringLiteral("itype")).Value;
        index.insert(c.sign, categories.size());
        categories.append(c);
    }
    rs->Close();
    auto codes = db.OpenRecordset(QStringLiteral("SELECT csign, ccode FROM dsigns") + where
                                      + QStringLiteral(" ORDER BY csign, ccode"),
                                  dbOpenSnapshot, params);
    for (; !codes->Eof(); codes->MoveNext()) {
        const auto at = index.constFind(codes->Fields(QStringLiteral("csign")).Value.toString());
        const QString code = codes->Fields(QStringLiteral("ccode")).Value.toString();
        if (at != index.constEnd() && !code.isEmpty())
            categories[*at].codes.append(code);
    }
    codes->Close();
    return categories;
}

AuditCategory &CategoryOf(QList<AuditCategory> &categories, const QString &sign)
{
    for (AuditCategory &c : categories) {
        if (c.sign == sign)
            return c;
    }
    AuditCategory unknown;
    unknown.sign = sign;
    unknown.known = false;
    categories.append(unknown);
    return categories.last();
}

} // namespace

QString RestrictionStatement(const QString &lineConditions)
{
    return QString::fromUtf8(kStatement).arg(lineConditions);
}

RestrictionAudit CheckRestrictions(Database &db, const AuditFilter &filter)
{
    RestrictionAudit audit;
    audit.categories = ReadCategories(db, filter);
    const VoucherConditions conditions = LineConditions(filter, QStringLiteral("a"));
    auto rs = db.OpenRecordset(RestrictionStatement(conditions.sql), dbOpenSnapshot, conditions.params);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString sign = rs->Fields(QStringLiteral("csign")).Value.toString();
        if (rs->Fields(QStringLiteral("kind")).Value.toInt() == 0) {
            AuditCategory &c = CategoryOf(audit.categories, sign);
            c.checked = rs->Fields(QStringLiteral("checked")).Value.toInt();
            c.breaking = rs->Fields(QStringLiteral("breaking")).Value.toInt();
            continue;
        }
        const int period = rs->Fields(QStringLiteral("iperiod")).Value.toInt();
        const int number = rs->Fields(QStringLiteral("ino_id")).Value.toInt();
        if (audit.breaches.isEmpty() || audit.breaches.last().period != period
            || audit.breaches.last().sign != sign || audit.breaches.last().number != number) {
            AuditBreach b;
            b.period = period;
            b.sign = sign;
            b.number = number;
            b.date = rs->Fields(QStringLiteral("dbill")).Value.toDate();
            audit.breaches.append(b);
        }
        const QString account = rs->Fields(QStringLiteral("ccode")).Value.toString();
        if (!audit.breaches.last().accounts.contains(account))
            audit.breaches.last().accounts.append(account);
    }
    rs->Close();
    return audit;
}

} // namespace vcat::audit
