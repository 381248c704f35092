#include "AuditCsv.h"

#include "AuditLines.h"

#include <QSaveFile>

namespace vcat::audit {

namespace {

// Quoted when it holds a separator, a quote or a line break. A text that a spreadsheet would
// take for a formula gets a leading apostrophe, so opening the file never runs anything.
QString Field(QString text)
{
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStart.contains(text.front()))
        text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

QString Row(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &f : fields)
        quoted.append(Field(f));
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QByteArray RestrictionCsv(qint16 year, const RestrictionAudit &audit)
{
    QString text = Row({QStringLiteral("会计期间"), QStringLiteral("类别字"), QStringLiteral("凭证号"),
                        QStringLiteral("制单日期"), QStringLiteral("违反的限制"), QStringLiteral("科目")});
    for (const AuditBreach &b : audit.breaches) {
        QString rule;
        for (const AuditCategory &c : audit.categories) {
            if (c.sign == b.sign)
                rule = RuleText(c);
        }
        text += Row({PeriodText(year, b.period), b.sign, QString::number(b.number), b.date.toString(Qt::ISODate),
                     rule, b.accounts.join(QLatin1Char(','))});
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool WriteWhole(const QString &path, const QByteArray &bytes, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace vcat::audit
