/*
 * Reads a PostgreSQL-style password file into entries. ReadPassFile opens the path without
 * blocking and uses fstat to check three things: it is a regular file, it has no group or other
 * permission bits, and it is no larger than kMaxPassFileBytes. It then reads the file and hands
 * the bytes to ParsePassFile. ParsePassFile drops carriage returns, blank lines and lines starting
 * with '#', splits the rest with SplitFields and keeps only lines with five fields. Every refusal
 * throws a DataError through Refuse, which names the path and never the contents.
 */
#include "PassFile.h"

#include "DataError.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcat::data {

namespace {

// A password file holds a handful of lines; anything larger is not one.
constexpr qint64 kMaxPassFileBytes = 64 * 1024;

[[noreturn]] void Refuse(const QString &path, const QString &why)
{
    throw DataError(DataErrorNumber::ConnectionLost, QStringLiteral("密码文件 %1 %2").arg(path, why),
                    QStringLiteral("ReadPassFile"), {}, {});
}

// A backslash takes the next character literally, and a lone trailing backslash stays as itself.
// Colons split only until four fields exist, so the password keeps its colons: "h:5432:db:u:a:b"
// gives h, 5432, db, u and "a:b".
QStringList SplitFields(const QString &line)
{
    QStringList fields;
    QString field;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            field += line.at(++i);
        } else if (c == QLatin1Char(':') && fields.size() < 4) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

bool FieldMatches(const QString &pattern, const QString &value)
{
    return pattern == QLatin1String("*") || pattern == value;
}

} // namespace

bool PassFileEntry::Matches(const QString &h, const QString &p, const QString &db, const QString &u) const
{
    return FieldMatches(host, h) && FieldMatches(port, p) && FieldMatches(database, db) && FieldMatches(user, u);
}

QList<PassFileEntry> ParsePassFile(const QByteArray &text)
{
    QList<PassFileEntry> entries;
    for (const QByteArray &raw : text.split('\n')) {
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = SplitFields(line);
        if (f.size() != 5)
            continue; // not a line of this form: ignored, as the server's own client does
        entries.append({f[0], f[1], f[2], f[3], f[4]});
    }
    return entries;
}

QList<PassFileEntry> ReadPassFile(const QString &path)
{
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        Refuse(path, QStringLiteral("无法打开"));
    // Closes the descriptor on every way out of the function, including each throw from Refuse.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        Refuse(path, QStringLiteral("无法读取"));
    if (!S_ISREG(st.st_mode))
        Refuse(path, QStringLiteral("不是普通文件"));
    // Any group or other permission bit refuses the file: mode 0600 passes, while 0640 is refused.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        Refuse(path, QStringLiteral("可被其他用户访问，拒绝使用（权限应为 0600）"));
    if (st.st_size > kMaxPassFileBytes)
        Refuse(path, QStringLiteral("过大，拒绝使用"));
    // The buffer is one byte larger than the cap, so a file that grew after fstat still shows as
    // too large in the check after the read loop.
    QByteArray text(kMaxPassFileBytes + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, size_t(text.size() - got));
        if (n < 0)
            Refuse(path, QStringLiteral("无法读取"));
        if (n == 0)
            break;
        got += n;
    }
    if (got > kMaxPassFileBytes)
        Refuse(path, QStringLiteral("过大，拒绝使用"));
    text.truncate(got);
    return ParsePassFile(text);
}

} // namespace vcat::data
