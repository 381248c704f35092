/*
 * Turns the server fields of a connection url into key and value pairs and leaves the rest to
 * ResolveClientOptions.
 */
#include "UrlOptions.h"

#include "ClientOptions.h"
#include "ConnectionUrl.h"

namespace vcat::data {

bool ResolveUrlOptions(const ConnectionUrl &url, QHash<QByteArray, QString> &resolved, QString *said)
{
    ClientOptionList given;
    const auto add = [&](const char *key, const QString &value) {
        // An empty field is left out, so the library takes its own value for it from the
        // environment, service file or default; a port of 0 or less counts as empty.
        if (!value.isEmpty())
            given.append({key, value.toUtf8()});
    };
    add("service", url.service);
    add("host", url.host);
    add("hostaddr", url.hostAddr);
    add("port", url.port > 0 ? QString::number(url.port) : QString());
    add("user", url.user);
    add("dbname", url.databaseName);
    add("sslmode", url.sslMode);
    return ResolveClientOptions(given, resolved, said);
}

} // namespace vcat::data
