#include "SqliteProfile.h"

#include "ConnectionUrl.h"

#include <QFileInfo>

namespace vcat::data {

namespace {
// Result codes of the SQLite library (extended codes carry the primary one in the low byte).
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kCantOpen = 14;
constexpr int kNotADatabase = 26;
constexpr int kForeignKey = 787;
constexpr int kUnique = 2067;
constexpr int kPrimaryKey = 1555;
constexpr int kBusyTimeoutMs = 5000;
} // namespace

QString SqliteProfile::GeneratedKeyColumn() const
{
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

void SqliteProfile::Configure(QSqlDatabase &db, const ConnectionUrl &url) const
{
    db.setDatabaseName(url.path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
}

QStringList SqliteProfile::SetupStatements() const
{
    // foreign_keys is off by default and per connection: without it a delete is never refused.
    return {QStringLiteral("PRAGMA foreign_keys=ON"),
            QStringLiteral("PRAGMA busy_timeout=%1").arg(kBusyTimeoutMs),
            QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL"),
            // A renumbering rewrites most pages of the voucher table; a larger page cache helps.
            QStringLiteral("PRAGMA cache_size=-65536")};
}

void SqliteProfile::Prepare(const ConnectionUrl &url, bool create) const
{
    // The driver creates a missing file; only OpenOrCreate may do that.
    if (!create && url.path != QLatin1String(":memory:") && !QFileInfo::exists(url.path))
        throw DataError(DataErrorNumber::ConnectionLost,
                        QStringLiteral("无法打开数据库 %1: 文件不存在").arg(url.Display()));
}

QString SqliteProfile::HasTableStatement() const
{
    return QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND lower(name)=lower(?)");
}

QString SqliteProfile::BeginStatement() const
{
    // Take the write lock at once: a deferred transaction that later needs it can fail with
    // BUSY without waiting when another connection also reads.
    return QStringLiteral("BEGIN IMMEDIATE");
}

int SqliteProfile::ErrorNumber(const QSqlError &error) const
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    const int primary = code & 0xff;
    const QString text = error.databaseText();
    if (code == kForeignKey || text.contains(QLatin1String("FOREIGN KEY constraint failed")))
        return DataErrorNumber::RelatedRecords;
    if (code == kUnique || code == kPrimaryKey || text.contains(QLatin1String("UNIQUE constraint failed")))
        return DataErrorNumber::DuplicateKey;
    if (ok && (primary == kBusy || primary == kLocked))
        return DataErrorNumber::Locked;
    if (ok && (primary == kCantOpen || primary == kNotADatabase))
        return DataErrorNumber::ConnectionLost;
    if (error.type() == QSqlError::ConnectionError)
        return DataErrorNumber::ConnectionLost;
    if (text.startsWith(QLatin1String("no such table")))
        return DataErrorNumber::NotFound;
    return DataErrorNumber::Other;
}

} // namespace vcat::data
