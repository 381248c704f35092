/*
 * Fills a parsed connection address from its connection service. The name is checked first, then
 * the client library resolves every option for the url, and only the fields the url left empty
 * take the resolved values.
 */
#include "ConnectionService.h"

#include "ConnectionUrl.h"
#include "TlsMode.h"
#include "UrlOptions.h"

#include <QRegularExpression>

namespace vcat::data {

bool IsServiceName(const QString &name)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return shape.match(name).hasMatch();
}

void ApplyService(ConnectionUrl &url)
{
    // The name is checked before resolving because it goes to the client library as an option
    // value.
    if (!IsServiceName(url.service))
        throw DataError(DataErrorNumber::ConnectionLost,
                        QStringLiteral("无法打开数据库: 服务名只能由字母、数字、_、- 和 . 组成"));
    QHash<QByteArray, QString> option;
    QString said;
    if (!ResolveUrlOptions(url, option, &said))
        throw DataError(DataErrorNumber::ConnectionLost,
                        QStringLiteral("无法打开数据库: 服务 %1 无法使用（PGSERVICEFILE 或 ~/.pg_service.conf）").arg(url.service),
                        QStringLiteral("ApplyService"), {}, said);
    // Each field is filled only when it is empty, so the url's own values win. A key missing from
    // the result yields an empty string.
    if (url.host.isEmpty())
        url.host = option.value("host");
    if (url.port <= 0)
        url.port = option.value("port").toInt(); // a list of ports: the client's default
    if (url.user.isEmpty())
        url.user = option.value("user");
    if (url.databaseName.isEmpty())
        url.databaseName = option.value("dbname");
    // The mode every connection gets anyway is left unsaid, as for an address without one.
    const QString mode = option.value("sslmode");
    if (url.sslMode.isEmpty() && mode != DefaultTlsMode())
        url.sslMode = mode;
}

} // namespace vcat::data
