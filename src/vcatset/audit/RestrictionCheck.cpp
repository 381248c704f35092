#include "RestrictionCheck.h"

#include "BalanceCheck.h"
#include "RestrictionTerms.h"
#include "VoucherFilter.h"
#include "VoucherNumber.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <map>
#include <tuple>

namespace vcat::audit {

namespace {

// r: restricted codes of restricted categories (an empty code would match every account).
// First part, the restricted categories: j has one row per voucher, whether it breaks its
// category's rule, worked out inside the grouping of the lines, so it is computed once per
// voucher and not again in every outer grouping term; then per sign one row counting the
// vouchers that hold and one row per breaking voucher. Second part, every other sign (no type,
// type 0 or any other number, or no category at all): only its vouchers are counted. Period and
// number are Null on counting rows. Kept apart, each part groups only its own lines, and the
// lines of unrestricted categories are never matched against codes.
QString Statement(const QString &lineConditions)
{
    return QStringLiteral(
               "WITH r AS (SELECT s.csign, s.ccode FROM dsigns s JOIN dsign d ON d.csign = s.csign "
               "WHERE d.itype IN (1, 2, 3, 4) AND s.ccode <> '') "
               "SELECT csign, CASE WHEN breaks = 1 THEN iperiod END AS iperiod, "
               "CASE WHEN breaks = 1 THEN ino_id END AS ino_id, COUNT(*) AS vouchers "
               "FROM (SELECT a.iperiod, a.csign, a.ino_id, %1 AS breaks "
               "FROM GL_accvouch a JOIN dsign d ON d.csign = a.csign "
               "LEFT JOIN r ON r.csign = a.csign AND %2 "
               "WHERE d.itype IN (1, 2, 3, 4)%3 GROUP BY a.iperiod, a.csign, a.ino_id, d.itype) j "
               "GROUP BY csign, CASE WHEN breaks = 1 THEN iperiod END, CASE WHEN breaks = 1 THEN ino_id END "
               "UNION ALL "
               "SELECT csign, NULL, NULL, COUNT(*) FROM (SELECT DISTINCT a.iperiod, a.csign, a.ino_id "
               "FROM GL_accvouch a WHERE NOT EXISTS (SELECT 1 FROM dsign d WHERE d.csign = a.csign "
               "AND d.itype IN (1, 2, 3, 4))%3) u GROUP BY csign")
        .arg(BreaksRule(QStringLiteral("d.itype"), QStringLiteral("r.ccode IS NOT NULL")),
             OnRestrictedCode(QStringLiteral("r")), lineConditions);
}

// The lines of this many breaking vouchers are read by one statement.
constexpr int kVouchersPerRead = 100;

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

// Date and accounts of the breaking vouchers [out, out + keys.size()), found by their key
// through the index on (iperiod, csign, ino_id).
void ReadLines(Database &db, const QList<AuditBreach> &keys, AuditBreach *out)
{
    QStringList terms;
    QVariantList params;
    std::multimap<std::tuple<int, QString, qint64>, AuditBreach *> byKey;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        terms << QStringLiteral("(iperiod = ? AND csign = ? AND ino_id = ?)");
        params << keys[i].period << keys[i].sign << keys[i].number;
        byKey.insert({{keys[i].period, keys[i].sign, keys[i].number}, out + i});
    }
    auto rs = db.OpenRecordset(QStringLiteral("SELECT iperiod, csign, ino_id, inid, ccode, dbill_date FROM GL_accvouch "
                                              "WHERE ") + terms.join(QStringLiteral(" OR "))
                                   + QStringLiteral(" ORDER BY iperiod, csign, ino_id, inid"),
                               dbOpenSnapshot, params);
    for (; !rs->Eof(); rs->MoveNext()) {
        // A voucher that breaks its rule and does not balance is found twice.
        const auto [from, to] = byKey.equal_range({rs->Fields(QStringLiteral("iperiod")).Value.toInt(),
                                                   rs->Fields(QStringLiteral("csign")).Value.toString(),
                                                   VoucherNumber(rs->Fields(QStringLiteral("ino_id")).Value)});
        const QDate date = rs->Fields(QStringLiteral("dbill_date")).Value.toDate();
        const QString account = rs->Fields(QStringLiteral("ccode")).Value.toString();
        for (auto found = from; found != to; ++found) {
            AuditBreach *b = found->second;
            // The voucher's date is the earliest of its lines'.
            if (date.isValid() && (!b->date.isValid() || date < b->date))
                b->date = date;
            if (!b->accounts.contains(account))
                b->accounts.append(account);
        }
    }
    rs->Close();
}

} // namespace

QString RestrictionStatement(const QString &lineConditions)
{
    return Statement(lineConditions);
}

RestrictionAudit CheckRestrictions(Database &db, const AuditFilter &filter)
{
    RestrictionAudit audit;
    audit.categories = ReadCategories(db, filter);
    const VoucherConditions conditions = LineConditions(filter, QStringLiteral("a"));
    // The filter applies to both parts of the statement.
    auto rs = db.OpenRecordset(RestrictionStatement(conditions.sql), dbOpenSnapshot,
                               conditions.params + conditions.params);
    for (; !rs->Eof(); rs->MoveNext()) {
        AuditCategory &c = CategoryOf(audit.categories, rs->Fields(QStringLiteral("csign")).Value.toString());
        const QVariant period = rs->Fields(QStringLiteral("iperiod")).Value;
        if (period.isNull()) {
            c.checked += rs->Fields(QStringLiteral("vouchers")).Value.toInt();
            continue;
        }
        ++c.checked;
        ++c.breaking;
        AuditBreach b;
        b.period = period.toInt();
        b.sign = c.sign;
        b.number = VoucherNumber(rs->Fields(QStringLiteral("ino_id")).Value);
        audit.breaches.append(b);
    }
    rs->Close();
    audit.breaches += CheckBalances(db, filter);
    std::sort(audit.breaches.begin(), audit.breaches.end(), [](const AuditBreach &x, const AuditBreach &y) {
        return std::tie(x.period, x.sign, x.number, x.fault) < std::tie(y.period, y.sign, y.number, y.fault);
    });
    for (qsizetype from = 0; from < audit.breaches.size(); from += kVouchersPerRead)
        ReadLines(db, audit.breaches.mid(from, kVouchersPerRead), audit.breaches.data() + from);
    return audit;
}

} // namespace vcat::audit
