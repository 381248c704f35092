#include "ServerPassword.h"

#include "ConnectionUrl.h"
#include "TlsMode.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <pwd.h>
#include <unistd.h>

namespace vcat::data {

namespace {

QMutex &NamedLock()
{
    static QMutex lock;
    return lock;
}

QSet<QString> &Named()
{
    static QSet<QString> servers;
    return servers;
}

// The strongest TLS mode each host and port was named with.
QHash<QString, QString> &NamedTls()
{
    static QHash<QString, QString> modes;
    return modes;
}

QString Place(const ConnectionUrl &url)
{
    return ServerHost(url) + QLatin1Char('\n') + ServerPort(url);
}

QString Key(const ConnectionUrl &url)
{
    return Place(url) + QLatin1Char('\n') + ServerUser(url);
}

// The least TLS the operator chose for url's host and port: the mode they named it with, else
// the one every connection of theirs gets (PGSSLMODE, else the client library's "prefer").
QString OperatorTlsMode(const ConnectionUrl &url)
{
    QMutexLocker locker(&NamedLock());
    return NamedTls().value(Place(url), DefaultTlsMode());
}

} // namespace

QString ServerHost(const ConnectionUrl &url)
{
    return url.host.isEmpty() ? QStringLiteral("localhost") : url.host.toLower();
}

QString ServerPort(const ConnectionUrl &url)
{
    return QString::number(url.port > 0 ? url.port : 5432);
}

QString ServerUser(const ConnectionUrl &url)
{
    if (!url.user.isEmpty())
        return url.user;
    const passwd *pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

void NameServer(const QString &url)
{
    ConnectionUrl where;
    try {
        where = ConnectionUrl::Parse(url);
    } catch (...) {
        return; // a bad address fails where it is opened, with its own message
    }
    if (where.engine != Engine::Postgres)
        return;
    const QString mode = where.sslMode.isEmpty() ? DefaultTlsMode() : where.sslMode;
    QMutexLocker locker(&NamedLock());
    Named().insert(Key(where));
    NamedTls()[Place(where)] = StrongerTlsMode(NamedTls().value(Place(where)), mode);
}

bool IsNamedServer(const ConnectionUrl &url)
{
    QMutexLocker locker(&NamedLock());
    return Named().contains(Key(url));
}

QString PasswordFor(const ConnectionUrl &url)
{
    const QString password = qEnvironmentVariable("VCAT_PG_PASSWORD");
    return IsNamedServer(url) ? password : QString();
}

QString PasswordWithheld(const ConnectionUrl &url)
{
    const QString least = OperatorTlsMode(url);
    if (url.sslMode.isEmpty() || TlsModeRank(url.sslMode) >= TlsModeRank(least))
        return {};
    return QStringLiteral("保存的地址要求 sslmode=%1，弱于操作员选定的 sslmode=%2，未发送密码").arg(url.sslMode, least);
}

ServerAccess AccessFor(const ConnectionUrl &url)
{
    ServerAccess access;
    const QString least = OperatorTlsMode(url);
    access.withheld = PasswordWithheld(url);
    if (!access.withheld.isEmpty() || (url.sslMode.isEmpty() && least != DefaultTlsMode()))
        access.tlsMode = least;
    else
        access.tlsMode = url.sslMode; // empty: the client library's own (PGSSLMODE, a service file)
    if (!access.withheld.isEmpty())
        return access;
    access.password = PasswordFor(url);
    access.clientSources = IsNamedServer(url);
    return access;
}

} // namespace vcat::data
