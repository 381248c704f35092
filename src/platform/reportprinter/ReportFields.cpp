/*
 * Reads the first row of a SQLite table into a map from column name to text. It uses a read-only
 * connection with a name of its own that exists only for the call. The table name must match an
 * identifier pattern and is then escaped before it enters the SQL.
 */
#include "ReportFields.h"

#include "ReportError.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace vcat {

namespace {

// Removes the connection when the last handle to it has gone.
class ScopedConnection {
public:
    explicit ScopedConnection(const QString &path)
    {
        // A static atomic counter gives each connection its own name, so two reads at once never
        // share one.
        static QAtomicInt counter;
        m_name = QStringLiteral("vcat-report-%1").arg(counter.fetchAndAddRelaxed(1));
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    // The inner block in ReadReportFields destroys every QSqlDatabase and QSqlQuery copy first, as
    // Qt warns when a connection still in use is removed.
    ~ScopedConnection() { QSqlDatabase::removeDatabase(m_name); }
    // false returns the handle unopened, so the caller's open() reports any failure.
    QSqlDatabase Database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

} // namespace

QHash<QString, QString> ReadReportFields(const QString &databasePath, const QString &table)
{
    QHash<QString, QString> fields;
    if (table.isEmpty())
        return fields;
    // Letters, digits and underscores, not starting with a digit, 1 to 63 characters: voucher_head
    // passes, "head table" throws.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!identifier.match(table).hasMatch())
        throw ReportError(QStringLiteral("报表数据表名不合规：%1").arg(table));
    ScopedConnection connection(databasePath);
    {
        QSqlDatabase db = connection.Database();
        if (!db.open())
            throw ReportError(QStringLiteral("无法打开报表数据库 %1：%2").arg(databasePath, db.lastError().text()));
        QSqlQuery query(db);
        const QString name = db.driver()->escapeIdentifier(table, QSqlDriver::TableName);
        if (!query.exec(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(name)))
            throw ReportError(QStringLiteral("无法读取报表数据表 %1：%2").arg(table, query.lastError().text()));
        // A table with no rows gives an empty map, not an error, unless the query reports one.
        if (query.next()) {
            const QSqlRecord record = query.record();
            // Keys are lower-cased, e.g. a column Amount holding 12.5 gives amount → "12.5".
            for (int i = 0; i < record.count(); ++i)
                fields.insert(record.fieldName(i).toLower(), query.value(i).toString());
        } else if (query.lastError().isValid()) {
            throw ReportError(QStringLiteral("无法读取报表数据表 %1：%2").arg(table, query.lastError().text()));
        }
    }
    return fields;
}

} // namespace vcat
