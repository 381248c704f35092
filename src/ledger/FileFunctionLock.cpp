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

// The categories cannot be changed in a ledger this account or its mount may not write: said
// in plain words instead of the system's reason.
[[noreturn]] void ReadOnlyLedger(const QString &file, int error)
{
    const QString why = error == EROFS ? QStringLiteral("它所在的文件系统以只读方式挂载")
                                       : QStringLiteral("本账户没有写它的权限");
    throw DataError(DataErrorNumber::ReadOnly,
                    QStringLiteral("账套只读：%1 %2，只能查看，不能修改凭证类别").arg(file, why));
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
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        ReadOnlyLedger(file, errno);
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

off_t FileFunctionLock::LockByte(const QString &functionCode)
{
    // A stable hash: every process must pick the same byte.
    const QByteArray digest = QCryptographicHash::hash(functionCode.toUtf8(), QCryptographicHash::Sha1);
    return kLockBase + off_t(qFromBigEndian<quint32>(digest.constData()));
}

std::unique_ptr<FileFunctionLock> FileFunctionLock::Open(const QString &databaseFile, const QString &functionCode)
{
    QString file = databaseFile;
    if (file.isEmpty() || file == QLatin1String(":memory:")) {
        file = QDir::temp().filePath(QStringLiteral("vcat-memory-%1.lock").arg(::getpid()));
        QFile create(file);
        if (!create.exists() && !create.open(QIODevice::WriteOnly))
            CannotLock(file, EACCES);
    }
    const int fd = OpenForLock(file);
    return std::unique_ptr<FileFunctionLock>(new FileFunctionLock(fd, LockByte(functionCode)));
}

bool FileFunctionLock::TryLock()
{
    if (m_locked)
        return true;
    if (SetLock(m_fd, m_byte, F_WRLCK))
        return m_locked = true;
    if (errno == EAGAIN || errno == EACCES)
        return false;
    throw DataError(DataErrorNumber::Other,
                    QStringLiteral("无法加功能锁：%1").arg(QString::fromLocal8Bit(std::strerror(errno))));
}

bool FileFunctionLock::WriterHolds() const
{
    // Asked as a reader would: only a write lock stands in the way of a shared one.
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = m_byte;
    probe.l_len = 1;
    if (::fcntl(m_fd, F_OFD_GETLK, &probe) != 0)
        return true; // cannot tell: counted as held, never as free
    return probe.l_type != F_UNLCK;
}

FileFunctionLock::~FileFunctionLock()
{
    if (m_locked)
        SetLock(m_fd, m_byte, F_UNLCK);
    Idle().Give(m_fd);
}

} // namespace vcat::ledger
