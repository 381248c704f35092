#include "RestrictionCheck.h"

#include "VoucherFilter.h"

#include <QDate>
#include <QHash>

namespace vcat::audit {

namespace {

// r: restricted codes of restricted categories (an empty code would match every account).
// v: one row per voucher with what its lines hold on those codes; j: whether it breaks its
// category's rule. b: per sign one row counting the vouchers that hold, and one row per breaking
// voucher (period and number are Null on the counting row). The breaking vouchers' lines join
// on, so one pass over the lines gives counts and findings together.
const char kStatement[] =
    "WITH r AS (SELECT s.csign, s.ccode FROM dsigns s JOIN dsign d ON d.csign = s.csign "
    "WHERE d.itype IN (1, 2, 3, 4) AND s.ccode <> ''), "
    "v AS (SELECT a.iperiod, a.csign, a.ino_id, "
    "MAX(CASE WHEN r.ccode IS NULL THEN 0 ELSE 1 END) AS hit, "
    "MAX(CASE WHEN r.ccode IS NOT NULL AND a.md <> 0 THEN 1 ELSE 0 END) AS hitdebit, "
    "MAX(CASE WHEN r.ccode IS NOT NULL AND a.mc <> 0 THEN 1 ELSE 0 END) AS hitcredit "
    "FROM GL_accvouch a LEFT JOIN r ON r.csign = a.csign AND substr(a.ccode, 1, length(r.ccode)) = r.ccode "
    "WHERE 1 = 1%1 GROUP BY a.iperiod, a.csign, a.ino_id), "
    "j AS (SELECT v.iperiod, v.csign, v.ino_id, CASE d.itype WHEN 1 THEN 1 - v.hitdebit "
    "WHEN 2 THEN 1 - v.hitcredit WHEN 3 THEN v.hit WHEN 4 THEN 1 - v.hit ELSE 0 END AS breaks "
    "FROM v LEFT JOIN dsign d ON d.csign = v.csign), "
    "b AS (SELECT csign, CASE WHEN breaks = 1 THEN iperiod END AS iperiod, "
    "CASE WHEN breaks = 1 THEN ino_id END AS ino_id, COUNT(*) AS vouchers FROM j "
    "GROUP BY csign, CASE WHEN breaks = 1 THEN iperiod END, CASE WHEN breaks = 1 THEN ino_id END) "
    "SELECT b.csign, b.iperiod, b.ino_id, b.vouchers, l.inid, l.ccode, l.dbill_date FROM b "
    "LEFT JOIN GL_accvouch l ON l.iperiod = b.iperiod AND l.csign = b.csign AND l.ino_id = b.ino_id "
    "ORDER BY b.iperiod, b.csign, b.ino_id, l.inid";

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
        AuditCategory &c = CategoryOf(audit.categories, rs->Fields(QStringLiteral("csign")).Value.toString());
        const QVariant period = rs->Fields(QStringLiteral("iperiod")).Value;
        if (period.isNull()) {
            c.checked += rs->Fields(QStringLiteral("vouchers")).Value.toInt();
            continue;
        }
        const int number = rs->Fields(QStringLiteral("ino_id")).Value.toInt();
        const QDate date = rs->Fields(QStringLiteral("dbill_date")).Value.toDate();
        if (audit.breaches.isEmpty() || audit.breaches.last().period != period.toInt()
            || audit.breaches.last().sign != c.sign || audit.breaches.last().number != number) {
            ++c.checked;
            ++c.breaking;
            AuditBreach b;
            b.period = period.toInt();
            b.sign = c.sign;
            b.number = number;
            b.date = date;
            audit.breaches.append(b);
        }
        AuditBreach &b = audit.breaches.last();
        // The voucher's date is the earliest of its lines'.
        if (date.isValid() && (!b.date.isValid() || date < b.date))
            b.date = date;
        const QString account = rs->Fields(QStringLiteral("ccode")).Value.toString();
        if (!b.accounts.contains(account))
            b.accounts.append(account);
    }
    rs->Close();
    return audit;
}

} // namespace vcat::audit
