#include "FileFunctionLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vcat::ledger {

QString FileFunctionLock::LockFilePath(const QString &databaseFile, const QString &functionCode,
                                       const QString &ztNum)
{
    const QString suffix = QStringLiteral(".%1-%2.lock").arg(functionCode, ztNum);
    // An in-memory database is seen by this process only; its lock needs no neighbour file.
    if (databaseFile.isEmpty() || databaseFile == QLatin1String(":memory:"))
        return QDir::temp().filePath(QStringLiteral("vcat-memory-%1").arg(::getpid()) + suffix);
    return QFileInfo(databaseFile).absoluteFilePath() + suffix;
}

std::unique_ptr<LedgerFunctionLock> FileFunctionLock::TryTake(const QString &databaseFile, const QString &functionCode,
                                                        const QString &ztNum)
{
    const QByteArray path = QFile::encodeName(LockFilePath(databaseFile, functionCode, ztNum));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw DataError(DataErrorNumber::Other, QStringLiteral("无法打开锁文件 %1: %2")
                                                    .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno))));
    // flock, not fcntl: its lock belongs to this open file, so two services in one process
    // exclude each other, and closing some other descriptor of the file does not drop it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return nullptr;
        throw DataError(DataErrorNumber::Other, QStringLiteral("无法锁定 %1: %2")
                                                    .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(error))));
    }
    return std::unique_ptr<LedgerFunctionLock>(new FileFunctionLock(fd));
}

FileFunctionLock::~FileFunctionLock()
{
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

} // namespace vcat::ledger
