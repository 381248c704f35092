#include "SqliteAccess.h"

#include "DataError.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vcat::data {

namespace {

bool MayWrite(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// Bytes 18 and 19 of the header are 2 for a file in write-ahead mode.
bool IsWriteAheadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(20);
    return header.size() == 20 && header.at(18) == 2 && header.at(19) == 2;
}

// Nobody writes the file without first changing its mount or its permission bits.
bool NobodyCanWrite(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct statvfs fs {};
    if (::statvfs(name.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return true;
    struct stat st {};
    return ::stat(name.constData(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

[[noreturn]] void Unsafe(const QString &path, const QString &why)
{
    throw DataError(DataErrorNumber::ConnectionLost,
                    QStringLiteral("无法安全读取 sqlite:%1：%2").arg(path, why), QStringLiteral("Open"), {}, {});
}

} // namespace

SqliteAccess AccessFor(const QString &path, bool lookOnly)
{
    if (path == QLatin1String(":memory:") || !QFileInfo::exists(path))
        return SqliteAccess::ReadWrite;
    // SQLite names the side files after the file a symbolic link leads to.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (lookOnly) {
        // With a connection open somewhere its log index (-shm) is there: read through it, so
        // what was written into the log counts; a read-only descriptor can never take the
        // lock that merging the log at close needs. Otherwise the file alone, as it stands.
        return QFileInfo::exists(real + QStringLiteral("-shm")) ? SqliteAccess::ReadOnly : SqliteAccess::Immutable;
    }
    if (MayWrite(path))
        return SqliteAccess::ReadWrite;
    if (!IsWriteAheadFile(path) || MayWrite(QFileInfo(real).absolutePath())
        || QFileInfo::exists(real + QStringLiteral("-shm")))
        return SqliteAccess::ReadOnly;
    const bool logPending = QFileInfo(real + QStringLiteral("-wal")).size() > 0;
    if (NobodyCanWrite(path) && !logPending)
        return SqliteAccess::Immutable;
    if (logPending)
        Unsafe(path, QStringLiteral("它的预写日志（-wal）中还有未并入账套文件的数据，本账户不能在它所在的文件夹建立"
                                    "共享内存文件（-shm）来读取日志。请由能写账套的账户打开一次账套，或让本账户可写该文件夹"));
    Unsafe(path, QStringLiteral("账套使用预写日志，能写它的账户随时可能写入，而本账户不能在它所在的文件夹建立"
                                "共享内存文件（-shm），读取时可能读到写了一半的内容。请让本账户可写该文件夹，"
                                "或由能写账套的账户运行"));
}

} // namespace vcat::data
