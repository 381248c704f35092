#include "NewLedgerFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcat::ledger {

namespace {

[[noreturn]] void CannotWrite(const QString &path, int error)
{
    throw DataError(DataErrorNumber::ConnectionLost,
                    QStringLiteral("无法建立账套文件 %1：%2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// The temporary file and the side files SQLite may leave beside it.
void RemoveOwn(const QByteArray &temp)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        ::unlink((temp + suffix).constData());
}

// Moves temp to path unless path exists; false when it does.
bool MoveIntoFreePlace(const QByteArray &temp, const QByteArray &path)
{
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        CannotWrite(QFile::decodeName(path), errno);
    // A file system without the no-replace rename: a hard link fails the same way on an existing name.
    if (::link(temp.constData(), path.constData()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    CannotWrite(QFile::decodeName(path), errno);
}

} // namespace

bool CreateLedgerFile(const QString &path, DemoKind kind)
{
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink())
        return false;
    const QByteArray finalName = QFile::encodeName(target.absoluteFilePath());
    QByteArray temp = QFile::encodeName(target.absolutePath()) + "/.vcat-new-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        CannotWrite(target.absoluteFilePath(), errno);
    // mkstemp gives 0600; a ledger gets what the user's umask gives any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    try {
        {
            auto db = data::SqlDatabase::OpenOrCreate(QStringLiteral("sqlite:") + QFile::decodeName(temp));
            CreateDemoLedger(*db, kind);
        } // closed here: SQLite folds its journal back into the file before it moves
        const bool moved = MoveIntoFreePlace(temp, finalName);
        RemoveOwn(temp);
        return moved;
    } catch (...) {
        RemoveOwn(temp);
        throw;
    }
}

bool SqliteFileIsEmpty(const QString &path)
{
    if (QFileInfo(path).size() == 0)
        return true;
    // Pages still in a write-ahead log mean somebody uses or used the file: not ours to take.
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        return false;
    const QString name = QStringLiteral("vcat-probe-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool empty = false;
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Immutable: no lock, no journal, no side file; read-only alone would still leave
        // -shm and -wal beside a file in WAL mode.
        db.setDatabaseName(QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(
                                                          QFileInfo(path).absoluteFilePath(), "/"))
                           + QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && query.next())
                empty = query.value(0).toInt() == 0;
            else
                problem = query.lastError().text();
        } else {
            problem = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!problem.isEmpty())
        throw DataError(DataErrorNumber::ConnectionLost, QStringLiteral("%1 不是可读的数据库：%2").arg(path, problem));
    return empty;
}

} // namespace vcat::ledger
