#include "RecordsetSource.h"

#include "DataError.h"
#include "Identifier.h"

#include <QRegularExpression>

namespace vcat::data {

RecordsetSource RecordsetSource::Parse(const QString &source)
{
    RecordsetSource s;
    const QString text = source.trimmed();
    if (IsIdentifier(text)) {
        s.sql = QStringLiteral("SELECT * FROM ") + text;
        s.table = text;
        s.isTableName = true;
        return s;
    }
    static const QRegularExpression select(QStringLiteral("^(select|with)\\s"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (!select.match(text).hasMatch())
        throw DataError(DataErrorNumber::NotFound, DataErrorText(DataErrorNumber::NotFound),
                        QStringLiteral("OpenRecordset"), text,
                        QStringLiteral("neither a table nor a select statement"));
    s.sql = text;
    // Rows can be edited only when they come straight from one table: "select * from T",
    // optionally with where and order by.
    static const QRegularExpression oneTable(
        QStringLiteral("^select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_]{0,62})(\\s+(where|order\\s+by)\\s.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression setOperation(QStringLiteral("\\b(union|intersect|except)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const auto m = oneTable.match(text);
    if (m.hasMatch() && !setOperation.match(text).hasMatch())
        s.table = m.captured(1);
    return s;
}

} // namespace vcat::data
