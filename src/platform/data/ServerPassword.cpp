#include "ServerPassword.h"

#include "ConnectionUrl.h"
#include "PassFile.h"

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

QString Key(const ConnectionUrl &url)
{
    return ServerHost(url) + QLatin1Char('\n') + ServerPort(url) + QLatin1Char('\n') + ServerUser(url);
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
    QMutexLocker locker(&NamedLock());
    Named().insert(Key(where));
}

bool IsNamedServer(const ConnectionUrl &url)
{
    QMutexLocker locker(&NamedLock());
    return Named().contains(Key(url));
}

QString PasswordFor(const ConnectionUrl &url)
{
    const QString password = qEnvironmentVariable("VCAT_PG_PASSWORD");
    if (!password.isEmpty() && IsNamedServer(url))
        return password;
    const QString file = qEnvironmentVariable("VCAT_PG_PASSFILE");
    if (file.isEmpty())
        return {};
    for (const PassFileEntry &e : ReadPassFile(file)) {
        if (e.Matches(ServerHost(url), ServerPort(url), url.databaseName, ServerUser(url)))
            return e.password;
    }
    return {};
}

} // namespace vcat::data
