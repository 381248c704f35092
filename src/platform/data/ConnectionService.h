#pragma once

#include <QString>

namespace vcat::data {

struct ConnectionUrl;

// Fills what url leaves open (host, port, user, database, sslmode) from its connection
// service, as the client library reads it from PGSERVICEFILE or ~/.pg_service.conf (and the
// system's pg_service.conf). Values the url gives win over the service's. Connects to nothing
// and reads no password. Throws DataError 3146 for a bad service name or one that no service
// file defines.
void ApplyService(ConnectionUrl &url);

// Letters, digits, "_", "-" and ".": a name that cannot carry another connection option.
bool IsServiceName(const QString &name);

} // namespace vcat::data
