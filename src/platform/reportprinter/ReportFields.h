#pragma once

#include <QHash>
#include <QString>

namespace vcat {

// The first row of table in the SQLite file databasePath, by lower-case column name. An empty
// table name gives no fields. Throws ReportError when the name is no plain identifier or the
// table cannot be read.
QHash<QString, QString> ReadReportFields(const QString &databasePath, const QString &table);

} // namespace vcat
