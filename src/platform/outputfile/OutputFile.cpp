/*
 * Puts output bytes in place so that a regular file is never seen half written. WriteOutputFile
 * checks the target first and writes standard output, character devices and FIFOs directly. For
 * any other file, one folder descriptor anchors every *at call. Dead spares are swept, then
 * OpenTemporary makes an unnamed or hidden file there. WriteAll and fsync fill it, Publish gives
 * it the target's name, and the folder is synced. Temporary owns the file until then, so any early
 * return closes it and unlinks a spare name it still holds.
 */
#include "OutputFile.h"

#include "OutputTarget.h"
#include "SystemReason.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcat {

namespace {

constexpr int kSpareNameTries = 100;
// Worst case: '.' + 200 bytes + '.' + a seven-digit process id + '-' + at most 10 base-36 digits
// of 48 bits + ".part" is 225 bytes, under 255.
constexpr qsizetype kLongestNamePart = 200; // the spare name stays within NAME_MAX

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// The temporary file of one output; name stays empty while the file is unnamed.
struct Temporary {
    // Borrowed from WriteOutputFile's folder Descriptor, which is declared before the Temporary
    // and so is still open when the destructor unlinks through it.
    int folder = -1;
    Descriptor fd;
    QByteArray name;

    ~Temporary()
    {
        // Publish clears name once the file holds the target's name, so only an unpublished spare
        // is removed here; errno is left as the failure set it.
        if (!name.isEmpty()) {
            const int kept = errno;
            ::unlinkat(folder, name.constData(), 0);
            errno = kept;
        }
    }
};

bool WriteAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    // Loops over short writes and retries EINTR; each call asks for at most 1 GiB (1 << 30), and
    // empty bytes return true without a call.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(qMin<qsizetype>(left, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Reads errno at once, so it must come before any call that could change it; always false so that
// callers can return it.
bool Unwritten(const QString &target, QString &why)
{
    why = QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(target), SystemReason(errno));
    return false;
}

QByteArray SparePrefix(const QByteArray &name) { return '.' + name.left(kLongestNamePart) + '.'; }

// A hidden name beside the target that nobody holds, for as long as it takes to rename it. It
// carries the writer's process id, so that a later writer can tell a spare whose writer died.
QByteArray SpareName(const QByteArray &name)
{
    return SparePrefix(name) + QByteArray::number(::getpid()) + '-'
           + QByteArray::number(QRandomGenerator::system()->generate64() & 0xffffffffffffULL, 36) + ".part";
}

// Spares of this target left by writers that were killed between naming and renaming.
void RemoveDeadSpares(int folder, const QByteArray &folderName, const QByteArray &name)
{
    const QString prefix = QFile::decodeName(SparePrefix(name));
    const QStringList spares = QDir(QFile::decodeName(folderName))
                                   .entryList({prefix + QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &spare : spares) {
        // The glob pattern embeds the target's own name, whose characters such as * or [ could
        // match other files; the prefix test keeps only real spares.
        if (!spare.startsWith(prefix))
            continue;
        bool isNumber = false;
        const pid_t writer = pid_t(spare.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber));
        // Signal 0 only probes: ESRCH means no such process, so the spare goes; a live writer, or
        // one of another account (EPERM), keeps it.
        if (isNumber && writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH)
            ::unlinkat(folder, QFile::encodeName(spare).constData(), 0);
    }
}

// Publish names an unnamed file through its /proc/self/fd path, so O_TMPFILE is tried only when
// that folder can be searched.
bool CanNameUnnamedFiles() { return ::access("/proc/self/fd", X_OK) == 0; }

bool OpenTemporary(Temporary &temp, const QByteArray &name)
{
    if (CanNameUnnamedFiles()) {
        temp.fd.Reset(::openat(temp.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (temp.fd.Valid())
            return true;
        // These mean unnamed files are not available here, so named spares are used instead; any
        // other error fails the write.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return false;
    }
    for (int i = 0; i < kSpareNameTries; ++i) {
        const QByteArray spare = SpareName(name);
        const int fd = ::openat(temp.folder, spare.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.fd.Reset(fd);
            temp.name = spare;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Gives the complete temporary file the target's name: a new name by a link of its own, an
// existing one replaced in one rename.
bool Publish(Temporary &temp, const QByteArray &name, bool replace)
{
    if (temp.name.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(temp.fd.Get());
        if (!replace) {
            // A new target is linked straight from the unnamed file; if a file took the name
            // meanwhile (EEXIST), it falls through to a spare and a rename, which replaces that
            // file.
            if (::linkat(AT_FDCWD, self.constData(), temp.folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                return true;
            if (errno != EEXIST)
                return false;
        }
        for (int i = 0; i < kSpareNameTries && temp.name.isEmpty(); ++i) {
            const QByteArray spare = SpareName(name);
            if (::linkat(AT_FDCWD, self.constData(), temp.folder, spare.constData(), AT_SYMLINK_FOLLOW) == 0)
                temp.name = spare;
            else if (errno != EEXIST)
                return false;
        }
        if (temp.name.isEmpty())
            return false;
    }
    if (::renameat(temp.folder, temp.name.constData(), temp.folder, name.constData()) != 0)
        return false;
    temp.name.clear();
    return true;
}

// Devices and FIFOs take the bytes as they come; a FIFO without a reader is not waited for.
bool WriteDirectly(int folder, const QByteArray &name, const QString &target, const QByteArray &bytes, QString &why)
{
    // O_NONBLOCK makes a FIFO with no reader fail at once (ENXIO) instead of waiting; O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const Descriptor fd(::openat(folder, name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid())
        return Unwritten(target, why);
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    // Blocking is turned back on so that WriteAll waits for a slow reader rather than failing with
    // EAGAIN.
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0 || !WriteAll(fd.Get(), bytes))
        return Unwritten(target, why);
    return true;
}

void SyncFolder(const QByteArray &folder)
{
    const Descriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid())
        ::fsync(fd.Get());
}

} // namespace

bool WriteOutputFile(const QString &target, const QByteArray &bytes, const QStringList &databaseFiles, QString &why)
{
    why = OutputTargetProblem(target, databaseFiles);
    if (!why.isEmpty())
        return false;
    if (IsStandardOutput(target)) {
        if (WriteAll(STDOUT_FILENO, bytes))
            return true;
        why = QStringLiteral("无法写入标准输出：%1").arg(SystemReason(errno));
        return false;
    }
    const OutputPlace place = ResolveOutputTarget(target);
    if (!place.problem.isEmpty()) {
        why = place.problem;
        return false;
    }
    const QByteArray path = QFile::encodeName(place.path);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folderName = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray name = path.mid(slash + 1);
    const Descriptor folder(::open(folderName.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid())
        return Unwritten(target, why);
    struct stat old {};
    // The path is already resolved, so the name is not followed again: a link found here is
    // neither regular nor special and is refused with EINVAL below.
    const bool replace = ::fstatat(folder.Get(), name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replace && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode)))
        return WriteDirectly(folder.Get(), name, target, bytes, why);
    if (replace && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return Unwritten(target, why);
    }
    // What the user made read-only stays as it is, though the folder would let it be replaced.
    if (replace && ::faccessat(folder.Get(), name.constData(), W_OK, AT_EACCESS) != 0)
        return Unwritten(target, why);

    RemoveDeadSpares(folder.Get(), folderName, name);
    Temporary temp;
    temp.folder = folder.Get();
    if (!OpenTemporary(temp, name))
        return Unwritten(target, why);
    if (replace) {
        // Failures of both calls are ignored; only the permission bits are copied, dropping
        // setuid, setgid and sticky bits.
        [[maybe_unused]] const int owned = ::fchown(temp.fd.Get(), old.st_uid, old.st_gid);
        ::fchmod(temp.fd.Get(), old.st_mode & 0777);
    }
    // The bytes are written and synced before the name is given, so the target's name never shows
    // a partial file.
    if (!WriteAll(temp.fd.Get(), bytes) || ::fsync(temp.fd.Get()) != 0 || !Publish(temp, name, replace))
        return Unwritten(target, why);
    SyncFolder(folderName);
    return true;
}

} // namespace vcat
