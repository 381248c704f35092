#include "ServerPassword.h"

#include "ConnectionUrl.h"
#include "TlsMode.h"
#include "UrlOptions.h"

#include <QHash>
#include <QMutex>
#include <QSet>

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

// The strongest TLS mode each server address was named with.
QHash<QString, QString> &NamedTls()
{
    static QHash<QString, QString> modes;
    return modes;
}

// The server a url reaches as the client library resolves it from the url's options (the ones
// PostgresProfile::Configure hands it), the environment, the service file and its defaults.
struct Resolved {
    bool known = false; // false: the client library refused the options
    QString place;      // host, hostaddr and port
    QString user;
    QString tlsMode;
};

Resolved Resolve(const ConnectionUrl &url)
{
    QHash<QByteArray, QString> option;
    Resolved r;
    if (url.engine != Engine::Postgres || !ResolveUrlOptions(url, option))
        return r;
    QString host = option.value("host");
    // Names are the same in any case; socket folders are paths.
    if (!host.contains(QLatin1Char('/')))
        host = host.toLower();
    r.known = true;
    r.place = host + QLatin1Char('\n') + option.value("hostaddr") + QLatin1Char('\n') + option.value("port");
    r.user = option.value("user");
    r.tlsMode = option.value("sslmode");
    return r;
}

QString Key(const Resolved &server)
{
    return server.place + QLatin1Char('\n') + server.user;
}

// The TLS mode the operator named a server address with; empty: not named.
QString NamedTlsMode(const Resolved &server)
{
    QMutexLocker locker(&NamedLock());
    return server.known ? NamedTls().value(server.place) : QString();
}

// The least TLS the operator chose for a server address: the mode they named it with, else
// the one every connection of theirs gets (PGSSLMODE, else the client library's "prefer").
QString OperatorTlsMode(const Resolved &server)
{
    const QString named = NamedTlsMode(server);
    return named.isEmpty() ? DefaultTlsMode() : named;
}

bool IsNamed(const Resolved &server)
{
    QMutexLocker locker(&NamedLock());
    return server.known && Named().contains(Key(server));
}

QString Withheld(const ConnectionUrl &url, const QString &least)
{
    if (url.sslMode.isEmpty() || TlsModeRank(url.sslMode) >= TlsModeRank(least))
        return {};
    return QStringLiteral("保存的地址要求 sslmode=%1，弱于操作员选定的 sslmode=%2，未发送密码").arg(url.sslMode, least);
}

} // namespace

void NameServer(const QString &url)
{
    ConnectionUrl where;
    try {
        where = ConnectionUrl::Parse(url);
    } catch (...) {
        return; // a bad address fails where it is opened, with its own message
    }
    const Resolved server = Resolve(where);
    if (!server.known)
        return; // the client library refuses it: it fails where it is opened
    QMutexLocker locker(&NamedLock());
    Named().insert(Key(server));
    NamedTls()[server.place] = StrongerTlsMode(NamedTls().value(server.place), server.tlsMode);
}

bool IsNamedServer(const ConnectionUrl &url)
{
    return IsNamed(Resolve(url));
}

QString PasswordFor(const ConnectionUrl &url)
{
    return IsNamedServer(url) ? qEnvironmentVariable("VCAT_PG_PASSWORD") : QString();
}

QString PasswordWithheld(const ConnectionUrl &url)
{
    return Withheld(url, OperatorTlsMode(Resolve(url)));
}

ServerAccess AccessFor(const ConnectionUrl &url)
{
    const Resolved server = Resolve(url);
    const QString named = NamedTlsMode(server);
    const QString least = named.isEmpty() ? DefaultTlsMode() : named;
    ServerAccess access;
    access.withheld = Withheld(url, least);
    // An address that asks for no mode of its own is given the one its server was named with;
    // one that asked for less is given the operator's too, and no password.
    if (!access.withheld.isEmpty() || (url.sslMode.isEmpty() && !named.isEmpty() && server.tlsMode != named))
        access.tlsMode = least;
    else
        access.tlsMode = url.sslMode; // empty: the client library's own (PGSSLMODE, a service file)
    if (!access.withheld.isEmpty())
        return access;
    access.clientSources = IsNamed(server);
    if (access.clientSources)
        access.password = qEnvironmentVariable("VCAT_PG_PASSWORD");
    return access;
}

} // namespace vcat::data
