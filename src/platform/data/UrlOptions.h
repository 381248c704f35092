#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace vcat::data {

struct ConnectionUrl;

// What the client library makes of the server that url gives (its service, host, hostaddr,
// port, user, database and TLS mode) together with the environment, the service file and its
// defaults, as ResolveClientOptions does. The one reading of a url that both a connection
// service and the password rule go by. False when the library refuses it; said then holds its words.
bool ResolveUrlOptions(const ConnectionUrl &url, QHash<QByteArray, QString> &resolved, QString *said = nullptr);

} // namespace vcat::data
