/*
 * Builds the CSV file of a restriction audit: a header row, then one row per breach, each ending
 * in CRLF, with the whole text encoded as UTF-8 behind a byte-order mark.
 */
#include "AuditCsv.h"

#include "AuditLines.h"
#include "CsvText.h"

namespace vcat::audit {

namespace {

QString Row(const QStringList &fields) { return CsvLine(fields) + QStringLiteral("\r\n"); }

} // namespace

QByteArray RestrictionCsv(qint16 year, const RestrictionAudit &audit)
{
    QString text = Row({QStringLiteral("会计期间"), QStringLiteral("类别字"), QStringLiteral("凭证号"),
                        QStringLiteral("制单日期"), QStringLiteral("违反的限制"), QStringLiteral("科目")});
    for (const AuditBreach &b : audit.breaches) {
        QString rule = b.fault;
        for (const AuditCategory &c : audit.categories) {
            // The rule is filled only while it is still empty, so a balance fault from the breach
            // wins, and later categories with the same sign change nothing.
            if (rule.isEmpty() && c.sign == b.sign)
                rule = RuleText(c);
        }
        text += Row({PeriodText(year, b.period), b.sign, QString::number(b.number), b.date.toString(Qt::ISODate),
                     rule, b.accounts.join(QLatin1Char(','))});
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace vcat::audit
