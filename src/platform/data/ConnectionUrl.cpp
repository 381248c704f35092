#include "ConnectionUrl.h"

#include "ClientOptions.h"
#include "ConnectionService.h"
#include "TlsMode.h"

#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <arpa/inet.h>

namespace vcat::data {

namespace {

[[noreturn]] void BadUrl(const QString &why, const QString &detail = {})
{
    throw DataError(DataErrorNumber::ConnectionLost, QStringLiteral("无法打开数据库: %1").arg(why), QStringLiteral("Parse"),
                    {}, detail);
}

// The options an address may give: those that choose the server, the database and the TLS mode.
// Anything else would be a part of the address that the connection does not follow.
const QSet<QByteArray> kTaken{"host", "hostaddr", "port", "user", "dbname", "sslmode", "service"};

// A numeric address written as the system writes it, so that two spellings compare alike; empty
// when it is none.
QString NumericAddress(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    for (const int family : {AF_INET, AF_INET6}) {
        unsigned char binary[sizeof(in6_addr)];
        char shown[INET6_ADDRSTRLEN];
        if (::inet_pton(family, bytes.constData(), binary) == 1 && ::inet_ntop(family, binary, shown, sizeof shown))
            return QString::fromLatin1(shown);
    }
    return {};
}

ConnectionUrl ParsePostgres(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        BadUrl(QStringLiteral("地址格式不对 (postgresql://user@host:port/dbname)"));
    const QString noPassword = QStringLiteral("地址中不得含密码, 请用 VCAT_PG_PASSWORD 或 ~/.pgpass");
    // A password in the address would end up in shell histories and logs.
    if (!url.password().isEmpty())
        BadUrl(noPassword);
    // The address as the client library reads it (the query's host, port, user... win over the
    // rest); it knows its schemes in small letters only.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    QHash<QByteArray, QString> given;
    QString said;
    if (!ParseClientUri((text.left(colon).toLower() + text.mid(colon)).toUtf8(), given, &said))
        BadUrl(QStringLiteral("地址格式不对 (postgresql://user@host:port/dbname)"), said);
    if (!given.take("password").isEmpty())
        BadUrl(noPassword);
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        if (!kTaken.contains(it.key()))
            BadUrl(QStringLiteral("地址中的 %1 不受支持（只可给出 host、hostaddr、port、user、dbname、sslmode、service）")
                       .arg(QString::fromUtf8(it.key())));
    }
    // The server a password may go to is one server.
    for (const char *key : {"host", "hostaddr", "port"}) {
        if (given.value(key).contains(QLatin1Char(',')))
            BadUrl(QStringLiteral("一个地址只能指向一台服务器（host、hostaddr、port 不能是列表）"));
    }
    ConnectionUrl c;
    c.engine = Engine::Postgres;
    c.user = given.value("user");
    c.host = given.value("host");
    if (given.contains("hostaddr")) {
        c.hostAddr = NumericAddress(given.value("hostaddr"));
        if (c.hostAddr.isEmpty())
            BadUrl(QStringLiteral("hostaddr 只能是数字地址（如 192.0.2.1 或 ::1）"));
    }
    if (const QString port = given.value("port"); !port.isEmpty()) {
        bool number = false;
        c.port = port.toInt(&number);
        if (!number || c.port < 1 || c.port > 65535)
            BadUrl(QStringLiteral("端口只能是 1 到 65535 的数"));
    }
    c.databaseName = given.value("dbname");
    c.sslMode = given.value("sslmode");
    // A mode the client library does not know would be dropped or refused later; say it now.
    if (given.contains("sslmode") && !IsTlsMode(c.sslMode))
        BadUrl(QStringLiteral("sslmode 只能是 disable、allow、prefer、require、verify-ca 或 verify-full"));
    c.service = given.value("service");
    if (given.contains("service"))
        ApplyService(c);
    if (c.databaseName.isEmpty() || c.databaseName.contains(QLatin1Char('/')))
        BadUrl(QStringLiteral("地址中缺少数据库名 (postgresql://user@host:port/dbname)"));
    return c;
}

// A host the address's authority can hold: a name or an address, not a socket folder.
bool InAuthority(const QString &host)
{
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@')))
        return false;
    QUrl probe;
    probe.setHost(host, QUrl::StrictMode);
    return probe.isValid() && !probe.host().isEmpty();
}

} // namespace
ConnectionUrl ConnectionUrl::Parse(const QString &url)
{
    const QString text = url.trimmed();
    if (text.startsWith(QLatin1String("service="))) {
        ConnectionUrl c;
        c.engine = Engine::Postgres;
        c.service = text.mid(8);
        ApplyService(c);
        if (c.databaseName.isEmpty())
            BadUrl(QStringLiteral("服务 %1 没有给出数据库名").arg(c.service));
        return c;
    }
    if (text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        return ParsePostgres(text);
    ConnectionUrl c;
    c.engine = Engine::Sqlite;
    c.path = text.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ? text.mid(7) : text;
    if (c.path.isEmpty())
        BadUrl(QStringLiteral("未给出数据库文件"));
    return c;
}

QString ConnectionUrl::Display() const
{
    if (engine == Engine::Sqlite)
        return QStringLiteral("sqlite:") + path;
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(user);
    QUrlQuery query;
    if (InAuthority(host))
        url.setHost(host);
    else if (!host.isEmpty())
        query.addQueryItem(QStringLiteral("host"), host);
    url.setPort(port);
    url.setPath(QLatin1Char('/') + databaseName);
    if (!hostAddr.isEmpty())
        query.addQueryItem(QStringLiteral("hostaddr"), hostAddr);
    if (!sslMode.isEmpty())
        query.addQueryItem(QStringLiteral("sslmode"), sslMode);
    if (!service.isEmpty())
        query.addQueryItem(QStringLiteral("service"), service);
    url.setQuery(query);
    // A blank (a socket folder may hold one) read back in strict mode needs its escape.
    return url.toString(QUrl::EncodeSpaces);
}

ConnectionUrl ConnectionUrl::WithDatabase(const QString &name) const
{
    ConnectionUrl c = *this;
    c.databaseName = name;
    return c;
}

} // namespace vcat::data
