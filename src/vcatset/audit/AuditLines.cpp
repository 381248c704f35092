/*
 * Turns audit results into display texts: period labels, rule texts, number ranges, the rows of a
 * restriction audit and one line per numbering finding. RestrictionRows and NumberingLines build
 * their fields from the smaller helpers.
 */
#include "AuditLines.h"

#include "LimitType.h"
#include "VoucherCheck.h"

namespace vcat::audit {

namespace {

// First category with the sign, or null when the breach's sign has no category row.
const AuditCategory *Find(const RestrictionAudit &audit, const QString &sign)
{
    for (const AuditCategory &c : audit.categories) {
        if (c.sign == sign)
            return &c;
    }
    return nullptr;
}

} // namespace

QString PeriodText(qint16 year, int period)
{
    // The period is padded to two digits with zeros: year 2026 and period 3 give "2026-03", while
    // period 12 stays "12".
    return QStringLiteral("%1-%2").arg(year).arg(period, 2, 10, QLatin1Char('0'));
}

QString RuleText(const AuditCategory &category)
{
    // Whatever check::RestrictionType reads as 0 shows the NoLimit text, whatever itype is
    // actually stored.
    if (check::RestrictionType(category.itype) == 0)
        return ConvertLimitType(int(NoLimit), HostTrue).toString();
    const QString type = ConvertLimitType(category.itype, HostTrue).toString();
    if (category.codes.isEmpty())
        return type + QStringLiteral("（未设限制科目）");
    return type + QLatin1Char(' ') + category.codes.join(QLatin1Char(','));
}

QString RangesText(const QList<std::pair<qint64, qint64>> &ranges)
{
    QStringList parts;
    for (const auto &[from, to] : ranges)
        parts.append(from == to ? QString::number(from) : QStringLiteral("%1-%2").arg(from).arg(to));
    return parts.join(QStringLiteral(", "));
}

QList<QStringList> RestrictionRows(qint16 year, const RestrictionAudit &audit)
{
    QList<QStringList> lines;
    for (const AuditBreach &b : audit.breaches) {
        const AuditCategory *c = Find(audit, b.sign);
        lines.append(QStringList{PeriodText(year, b.period), b.sign, QString::number(b.number),
                                 b.date.toString(Qt::ISODate), !b.fault.isEmpty() ? b.fault : c ? RuleText(*c) : QString(),
                                 b.accounts.join(QLatin1Char(','))});
    }
    for (const AuditCategory &c : audit.categories) {
        lines.append(QStringList{QStringLiteral("类别"), c.sign,
                                 c.known ? c.name : QStringLiteral("（类别不存在）"), RuleText(c),
                                 QStringLiteral("检查 %1").arg(c.checked), QStringLiteral("违反 %1").arg(c.breaking)});
    }
    return lines;
}

QStringList NumberingLines(qint16 year, const QList<NumberingFinding> &findings)
{
    QStringList lines;
    for (const NumberingFinding &f : findings) {
        QStringList parts;
        if (!f.missing.isEmpty())
            parts.append(QStringLiteral("缺 ") + RangesText(f.missing));
        if (!f.shared.isEmpty()) {
            QList<std::pair<qint64, qint64>> single;
            // Each shared number becomes a one-number range so that RangesText formats it.
            for (qint64 n : f.shared)
                single.append({n, n});
            parts.append(QStringLiteral("重号 ") + RangesText(single));
        }
        lines.append(QStringLiteral("%1 %2: %3").arg(f.sign, PeriodText(year, f.period), parts.join(QStringLiteral("; "))));
    }
    return lines;
}

} // namespace vcat::audit
