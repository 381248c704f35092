#include "ConnectionService.h"

#include "ConnectionUrl.h"
#include "TlsMode.h"

#include <QByteArrayList>
#include <QRegularExpression>

#include <libpq-fe.h>

#include <memory>

namespace vcat::data {

namespace {

// A value the client library rejects after it has read the service file and before it would
// connect: it stops there with every option filled in.
constexpr const char *kStopBeforeConnecting = "vcat-resolve-only";

QString Option(PGconn *connection, const char *keyword)
{
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfo(connection), PQconninfoFree);
    for (const PQconninfoOption *o = options.get(); o && o->keyword; ++o) {
        if (qstrcmp(o->keyword, keyword) == 0)
            return o->val ? QString::fromUtf8(o->val) : QString();
    }
    return {};
}

} // namespace

bool IsServiceName(const QString &name)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return shape.match(name).hasMatch();
}

void ApplyService(ConnectionUrl &url)
{
    if (!IsServiceName(url.service))
        throw DataError(DataErrorNumber::ConnectionLost,
                        QStringLiteral("无法打开数据库: 服务名只能由字母、数字、_、- 和 . 组成"));
    QByteArrayList keys{"service", "passfile", "target_session_attrs"};
    QByteArrayList values{url.service.toUtf8(), "/dev/null/none", kStopBeforeConnecting};
    const auto given = [&](const char *key, const QString &value) {
        if (!value.isEmpty()) {
            keys << key;
            values << value.toUtf8();
        }
    };
    given("host", url.host);
    given("port", url.port > 0 ? QString::number(url.port) : QString());
    given("user", url.user);
    given("dbname", url.databaseName);
    given("sslmode", url.sslMode);
    std::vector<const char *> k, v;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectStartParams(k.data(), v.data(), 0), PQfinish);
    const QString said = QString::fromUtf8(PQerrorMessage(connection.get())).trimmed();
    if (!connection || !said.contains(QLatin1String(kStopBeforeConnecting)))
        throw DataError(DataErrorNumber::ConnectionLost,
                        QStringLiteral("无法打开数据库: 服务 %1 无法使用（PGSERVICEFILE 或 ~/.pg_service.conf）").arg(url.service),
                        QStringLiteral("ApplyService"), {}, said);
    if (url.host.isEmpty())
        url.host = Option(connection.get(), "host");
    if (url.port <= 0)
        url.port = Option(connection.get(), "port").toInt(); // a list of ports: the client's default
    if (url.user.isEmpty())
        url.user = Option(connection.get(), "user");
    if (url.databaseName.isEmpty())
        url.databaseName = Option(connection.get(), "dbname");
    // The mode every connection gets anyway is left unsaid, as for an address without one.
    const QString mode = Option(connection.get(), "sslmode");
    if (url.sslMode.isEmpty() && mode != DefaultTlsMode())
        url.sslMode = mode;
}

} // namespace vcat::data
