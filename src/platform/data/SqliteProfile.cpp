#include "SqliteProfile.h"

#include "ConnectionUrl.h"
#include "SqliteAccess.h"

#include <QFileInfo>
#include <QUrl>

namespace vcat::data {

namespace {
// Result codes of the SQLite library; an extended code carries its primary code in the low byte.
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kReadOnly = 8;
constexpr int kIoError = 10;
constexpr int kCorrupt = 11;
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
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    switch (AccessFor(url.path, url.lookOnly)) {
    case SqliteAccess::ReadWrite:
        break;
    case SqliteAccess::ReadOnly:
        // A file this account may not write can still be listed.
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        break;
    case SqliteAccess::Immutable:
        db.setDatabaseName(QStringLiteral("file:")
                           + QString::fromUtf8(QUrl::toPercentEncoding(QFileInfo(url.path).absoluteFilePath(), "/"))
                           + QStringLiteral("?immutable=1"));
        options += QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
        break;
    }
    db.setConnectOptions(options);
}

QStringList SqliteProfile::SetupStatements() const
{
    // foreign_keys is off by default and per connection: without it a delete is never refused.
    return {QStringLiteral("PRAGMA foreign_keys=ON"),
            QStringLiteral("PRAGMA busy_timeout=%1").arg(kBusyTimeoutMs),
            QStringLiteral("PRAGMA synchronous=NORMAL"),
            // A renumbering rewrites most pages of the voucher table; a larger page cache helps.
            QStringLiteral("PRAGMA cache_size=-65536")};
}

bool SqliteProfile::Prepare(const ConnectionUrl &url, bool create) const
{
    if (url.path == QLatin1String(":memory:"))
        return true;
    const QFileInfo file(url.path);
    // Wherever the path came from (the command line, an address stored in a ledger): a FIFO
    // would hold the open until some writer came, a device or folder holds no database.
    if (file.exists() && !file.isFile())
        throw DataError(DataErrorNumber::ConnectionLost,
                        QStringLiteral("无法打开数据库 %1: 不是普通文件").arg(url.Display()), QStringLiteral("Open"), {}, {});
    // An empty file (as a temporary name made for a new ledger) holds nothing to keep.
    if (file.exists())
        return create && file.size() == 0;
    // The driver creates a missing file; only OpenOrCreate may do that.
    if (!create)
        throw DataError(DataErrorNumber::ConnectionLost,
                        QStringLiteral("无法打开数据库 %1: 文件不存在").arg(url.Display()), QStringLiteral("Open"), {}, {});
    return true;
}

QStringList SqliteProfile::NewDatabaseStatements() const
{
    // Readers go on while one operator saves. The mode stays with the file, so a ledger is
    // switched once, when it is made, and an existing file is never written at open.
    return {QStringLiteral("PRAGMA journal_mode=WAL")};
}

QString SqliteProfile::ProbeStatement() const
{
    // Reads the header and the schema: a file that is no database fails here.
    return QStringLiteral("SELECT count(*) FROM sqlite_master");
}

QString SqliteProfile::TableCountStatement(int names) const
{
    QStringList rows(names, QStringLiteral("(?)"));
    return QStringLiteral("WITH wanted(n) AS (VALUES %1) SELECT count(*) FROM wanted WHERE EXISTS "
                          "(SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND lower(name)=lower(wanted.n))")
        .arg(rows.join(QLatin1Char(',')));
}

QString SqliteProfile::BeginStatement() const
{
    // Take the write lock at once: a deferred transaction that later needs it can fail with
    // BUSY without waiting when another connection also reads.
    return QStringLiteral("BEGIN IMMEDIATE");
}

int SqliteProfile::ErrorNumber(const QSqlError &error) const
{
    namespace N = DataErrorNumber;
    // The driver reports a failed step as a connection error whatever it was: only the
    // engine's own code tells.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    const int primary = code & 0xff;
    const QString text = error.databaseText();
    if (!ok)
        return error.type() == QSqlError::ConnectionError ? N::ConnectionLost : N::Other;
    if (code == kForeignKey)
        return N::RelatedRecords;
    if (code == kUnique || code == kPrimaryKey)
        return N::DuplicateKey;
    switch (primary) {
    case kBusy:
    case kLocked:
        return N::Locked;
    case kReadOnly:
        return N::ReadOnly;
    case kCorrupt:
    case kNotADatabase:
        return N::Corrupt;
    case kCantOpen:
    case kIoError:
        return N::ConnectionLost;
    default:
        break;
    }
    if (text.startsWith(QLatin1String("no such table")))
        return N::NotFound;
    return N::Other;
}

} // namespace vcat::data
