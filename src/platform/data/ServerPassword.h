#pragma once

#include <QString>

namespace vcat::data {

struct ConnectionUrl;

// The operator named this server (host, port, user of a postgresql:// url) on the command
// line: the password of VCAT_PG_PASSWORD may be sent to it. Addresses read from a ledger are
// never named, so a stored address cannot draw the operator's password to another server.
// Anything but a PostgreSQL url is ignored.
void NameServer(const QString &url);
bool IsNamedServer(const ConnectionUrl &url);

// What goes to url's server: VCAT_PG_PASSWORD when the server was named, else the password of
// the first line of the file VCAT_PG_PASSFILE that lists this server, else nothing.
QString PasswordFor(const ConnectionUrl &url);

// The server's host, port and user as they are compared: empty host is "localhost", no port
// is 5432, no user is the account this program runs as.
QString ServerHost(const ConnectionUrl &url);
QString ServerPort(const ConnectionUrl &url);
QString ServerUser(const ConnectionUrl &url);

} // namespace vcat::data
