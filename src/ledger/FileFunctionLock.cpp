#include "FileFunctionLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcat::ledger {

namespace {

// SQLite locks bytes from 1 GiB on; ours lie beyond 4 GiB.
constexpr off_t kLockBase = off_t(1) << 32;

// Closing any descriptor of a file drops every POSIX lock this process holds on it, SQLite's
// own included. So a descriptor of the ledger, once opened, stays open until the process ends;
// given-back ones wait here for the next lock on the same file.
class IdleDescriptors {
public:
    int Take(dev_t device, ino_t inode)
    {
        std::lock_guard guard(m_mutex);
        auto &idle = m_idle[{device, inode}];
        if (idle.empty())
            return -1;
        const int fd = idle.back();
        idle.pop_back();
        return fd;
    }
    void Give(int fd)
    {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return;
        std::lock_guard guard(m_mutex);
        m_idle[{st.st_dev, st.st_ino}].push_back(fd);
    }

private:
    std::mutex m_mutex;
    std::map<std::pair<dev_t, ino_t>, std::vector<int>> m_idle;
};

IdleDescriptors &Idle()
{
    static IdleDescriptors idle;
    return idle;
}

[[noreturn]] void CannotLock(const QString &file, int error)
{
    throw DataError(DataErrorNumber::Other, QStringLiteral("无法对 %1 加功能锁：%2")
                                                .arg(file, QString::fromLocal8Bit(std::strerror(error))));
}

// A descriptor of the file open for writing, reused when one is idle.
int OpenForLock(const QString &file)
{
    const QByteArray path = QFile::encodeName(file);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        CannotLock(file, errno);
    if (!S_ISREG(st.st_mode))
        CannotLock(file, EINVAL);
    const int idle = Idle().Take(st.st_dev, st.st_ino);
    if (idle >= 0)
        return idle;
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        CannotLock(file, errno);
    return fd;
}

bool SetLock(int fd, off_t byte, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

} // namespace

off_t FileFunctionLock::LockByte(const QString &functionCode, const QString &ztNum)
{
    // A stable hash: every process must pick the same byte.
    const QByteArray digest = QCryptographicHash::hash((functionCode + QLatin1Char('/') + ztNum).toUtf8(),
                                                       QCryptographicHash::Sha1);
    return kLockBase + off_t(qFromBigEndian<quint32>(digest.constData()));
}

std::unique_ptr<LedgerFunctionLock> FileFunctionLock::TryTake(const QString &databaseFile, const QString &functionCode,
                                                              const QString &ztNum)
{
    QString file = databaseFile;
    if (file.isEmpty() || file == QLatin1String(":memory:")) {
        file = QDir::temp().filePath(QStringLiteral("vcat-memory-%1.lock").arg(::getpid()));
        QFile create(file);
        if (!create.exists() && !create.open(QIODevice::WriteOnly))
            CannotLock(file, EACCES);
    }
    const int fd = OpenForLock(file);
    const off_t byte = LockByte(functionCode, ztNum);
    if (!SetLock(fd, byte, F_WRLCK)) {
        const int error = errno;
        Idle().Give(fd);
        if (error == EAGAIN || error == EACCES)
            return nullptr;
        CannotLock(file, error);
    }
    return std::unique_ptr<LedgerFunctionLock>(new FileFunctionLock(fd, byte));
}

FileFunctionLock::~FileFunctionLock()
{
    SetLock(m_fd, m_byte, F_UNLCK);
    Idle().Give(m_fd);
}

} // namespace vcat::ledger
