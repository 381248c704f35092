/*
 * Decides where an output lands and whether it may go there. ResolveOutputTarget follows symbolic
 * links one hop at a time with lstat and readlink, applying MayFollow at each hop.
 * OutputTargetProblem resolves the same way, then compares the result with each database file and
 * its side files by device and inode and by a folder-resolved name, and finally checks the file's
 * kind.
 */
#include "OutputTarget.h"

#include "SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vcat {

namespace {

// A chain of up to 40 links resolves; a 41st link ends the loop with ELOOP.
constexpr int kMaxLinks = 40; // as the kernel's own limit on links in one lookup
const std::array<QLatin1String, 4> kSideEndings{QLatin1String(""), QLatin1String("-wal"), QLatin1String("-shm"),
                                                QLatin1String("-journal")};

std::optional<struct stat> StatOf(const QString &path, bool followLinks = true)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        return std::nullopt;
    return st;
}

bool SameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

QString FolderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString NameOf(const QString &path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// The path with its folder resolved as the kernel resolves it (links, "." and ".."), the last
// name as written; empty when the folder does not exist.
QString NameKey(const QString &path)
{
    // Only the folder is resolved, so a name that does not exist yet still gets a key:
    // "a/../b/x.db-wal" becomes the real path of "a/../b" plus "/x.db-wal".
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(FolderOf(path)).constData(), resolved))
        return {};
    const QString folder = QFile::decodeName(resolved);
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + NameOf(path);
}

// A link in a sticky folder that everybody may write is followed only when this account or
// the folder's owner made it.
bool MayFollow(const QString &link, const struct stat &linkStat)
{
    const std::optional<struct stat> folder = StatOf(FolderOf(link));
    // Both the sticky bit and others' write permission are needed; a folder whose stat fails
    // imposes no rule.
    if (!folder || !(folder->st_mode & S_ISVTX) || !(folder->st_mode & S_IWOTH))
        return true;
    return linkStat.st_uid == ::geteuid() || linkStat.st_uid == folder->st_uid;
}

QString Refused(const QString &target, const QString &why)
{
    return QStringLiteral("%1 %2，不能作为输出文件，请另选文件名。").arg(QDir::toNativeSeparators(target), why);
}

struct DatabaseName {
    QString path;
    bool side = false; // -wal, -shm or -journal
};

// A database file and its side files, each as given and as resolved.
QList<DatabaseName> DatabaseNames(const QString &file)
{
    QStringList forms{file};
    char resolved[PATH_MAX];
    // A file realpath cannot resolve, such as one that does not exist, keeps only its given form;
    // each ending is tried on up to two forms, so up to eight names.
    if (::realpath(QFile::encodeName(file).constData(), resolved) && QFile::decodeName(resolved) != file)
        forms.append(QFile::decodeName(resolved));
    QList<DatabaseName> names;
    for (const QLatin1String ending : kSideEndings) {
        for (const QString &form : forms)
            names.append({form + ending, !ending.isEmpty()});
    }
    return names;
}

} // namespace

bool IsStandardOutput(const QString &target)
{
    return target == QLatin1String("-") || target == QLatin1String("/dev/stdout");
}

OutputPlace ResolveOutputTarget(const QString &target)
{
    QString path = target;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        const std::optional<struct stat> st = StatOf(path, false);
        if (!st || !S_ISLNK(st->st_mode))
            return {path, {}};
        if (!MayFollow(path, *st))
            return {{}, Refused(target, QStringLiteral("是其他用户在公共文件夹中建立的符号链接"))};
        QByteArray link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(QFile::encodeName(path).constData(), link.data(), size_t(link.size()));
        // A result that fills the whole buffer may be cut short, so it is refused just like a
        // failed read.
        if (length < 0 || length >= link.size())
            return {{}, Refused(target, QStringLiteral("的符号链接无法读取"))};
        const QString next = QFile::decodeName(link.left(length));
        // A relative link is read against the folder holding the link, as the kernel reads it.
        path = next.startsWith(QLatin1Char('/')) ? next : FolderOf(path) + QLatin1Char('/') + next;
    }
    return {{}, Refused(target, SystemReason(ELOOP))};
}

QString OutputTargetProblem(const QString &target, const QStringList &databaseFiles)
{
    if (IsStandardOutput(target)) {
        struct stat out {};
        // When standard output cannot be examined, nothing is refused.
        if (::fstat(STDOUT_FILENO, &out) != 0)
            return {};
        for (const QString &file : databaseFiles) {
            for (const DatabaseName &name : file.isEmpty() ? QList<DatabaseName>() : DatabaseNames(file)) {
                const std::optional<struct stat> st = StatOf(name.path);
                if (st && SameFile(*st, out))
                    return QStringLiteral("标准输出指向账套数据库 %1，不能写入。").arg(QDir::toNativeSeparators(file));
            }
        }
        return {};
    }
    const OutputPlace place = ResolveOutputTarget(target);
    if (!place.problem.isEmpty())
        return place.problem;
    const std::optional<struct stat> existing = StatOf(place.path);
    const QString key = NameKey(place.path);
    for (const QString &file : databaseFiles) {
        if (file.isEmpty())
            continue;
        for (const DatabaseName &name : DatabaseNames(file)) {
            const std::optional<struct stat> st = StatOf(name.path);
            // Device and inode catch hard links and existing files under any name; the name key
            // catches a side file not created yet.
            if ((existing && st && SameFile(*existing, *st)) || (!key.isEmpty() && key == NameKey(name.path))) {
                const QString shown = QDir::toNativeSeparators(file);
                if (name.side)
                    return Refused(target, QStringLiteral("是账套数据库 %1 的附属文件").arg(shown));
                // The wording tells a target named exactly as the database from one that reaches
                // it by another path.
                return Refused(target, target == file ? QStringLiteral("是正在使用的账套数据库")
                                                      : QStringLiteral("就是账套数据库 %1").arg(shown));
            }
        }
    }
    // A file that does not exist yet may be created.
    if (!existing)
        return {};
    if (S_ISDIR(existing->st_mode))
        return Refused(target, QStringLiteral("是文件夹"));
    if (!S_ISREG(existing->st_mode) && !S_ISCHR(existing->st_mode) && !S_ISFIFO(existing->st_mode))
        return Refused(target, QStringLiteral("不是普通文件，也不是字符设备或管道"));
    return {};
}

bool NamesAnotherKind(const QString &target, const QStringList &extensions)
{
    if (IsStandardOutput(target))
        return false;
    const QFileInfo info(target);
    if (info.exists() && !info.isFile())
        return false;
    // Only the text after the last dot counts, lower-cased: "out.XLS" against xlsx and csv is
    // another kind, "archive.tar.csv" is not.
    const QString suffix = info.suffix().toLower();
    return !suffix.isEmpty() && !extensions.contains(suffix);
}

} // namespace vcat
