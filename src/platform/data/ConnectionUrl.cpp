#include "ConnectionUrl.h"

#include "ConnectionService.h"
#include "TlsMode.h"

#include <QUrl>
#include <QUrlQuery>

namespace vcat::data {

namespace {

[[noreturn]] void BadUrl(const QString &why)
{
    throw DataError(DataErrorNumber::ConnectionLost, QStringLiteral("无法打开数据库: %1").arg(why));
}

ConnectionUrl ParsePostgres(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        BadUrl(QStringLiteral("地址格式不对 (postgresql://user@host:port/dbname)"));
    // A password in the address would end up in shell histories and logs.
    if (!url.password().isEmpty())
        BadUrl(QStringLiteral("地址中不得含密码, 请用 VCAT_PG_PASSWORD 或 ~/.pgpass"));
    ConnectionUrl c;
    c.engine = Engine::Postgres;
    c.user = url.userName();
    c.host = url.host();
    c.port = url.port(-1);
    c.databaseName = url.path().mid(1);
    const QUrlQuery query(url);
    c.sslMode = query.queryItemValue(QStringLiteral("sslmode"));
    // A mode the client library does not know would be dropped or refused later; say it now.
    if (query.hasQueryItem(QStringLiteral("sslmode")) && !IsTlsMode(c.sslMode))
        BadUrl(QStringLiteral("sslmode 只能是 disable、allow、prefer、require、verify-ca 或 verify-full"));
    c.service = query.queryItemValue(QStringLiteral("service"), QUrl::FullyDecoded);
    if (query.hasQueryItem(QStringLiteral("service")))
        ApplyService(c);
    if (c.databaseName.isEmpty() || c.databaseName.contains(QLatin1Char('/')))
        BadUrl(QStringLiteral("地址中缺少数据库名 (postgresql://user@host:port/dbname)"));
    return c;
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
    url.setHost(host);
    url.setPort(port);
    url.setPath(QLatin1Char('/') + databaseName);
    QUrlQuery query;
    if (!sslMode.isEmpty())
        query.addQueryItem(QStringLiteral("sslmode"), sslMode);
    if (!service.isEmpty())
        query.addQueryItem(QStringLiteral("service"), service);
    url.setQuery(query);
    return url.toString();
}

ConnectionUrl ConnectionUrl::WithDatabase(const QString &name) const
{
    ConnectionUrl c = *this;
    c.databaseName = name;
    return c;
}

} // namespace vcat::data
