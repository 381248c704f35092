#pragma once

#include <QString>

namespace vcat::data {

struct ConnectionUrl;

// The operator named this server (host, port, user of a postgresql:// url) on the command
// line (an address or a connection service): the password of VCAT_PG_PASSWORD may be sent to it. Addresses read from a ledger are
// never named, so a stored address cannot draw the operator's password to another server.
// The TLS mode it was named with (or PGSSLMODE, or the client library's default) becomes the
// least that any address of the same host and port gets. Anything but a PostgreSQL url is
// ignored.
void NameServer(const QString &url);
bool IsNamedServer(const ConnectionUrl &url);

// What goes to url's server: VCAT_PG_PASSWORD when the server was named, else nothing (the
// client library may then find one of its own, see ServerAccess).
QString PasswordFor(const ConnectionUrl &url);

// What a connection to url may use.
struct ServerAccess {
    QString password;           // ours to send; empty: none
    // The client library may look for a password of its own (PGPASSWORD, PGPASSFILE or
    // ~/.pgpass, a service file): only for a server the operator named.
    bool clientSources = false;
    QString tlsMode;            // the sslmode to ask for; empty: the client library's own
    QString withheld;           // why no password goes although one is there
};
// A stored address never gets less TLS than the operator chose for its host and port (on the
// command line, else PGSSLMODE, else the client library's "prefer"); one that asked for less is
// given the operator's mode and no password.
ServerAccess AccessFor(const ConnectionUrl &url);
// Why no password goes to url (a stored address that asked for less TLS); empty when none is
// held back. Reads no file.
QString PasswordWithheld(const ConnectionUrl &url);

// The server's host, port and user as they are compared: empty host is "localhost", no port
// is 5432, no user is the account this program runs as.
QString ServerHost(const ConnectionUrl &url);
QString ServerPort(const ConnectionUrl &url);
QString ServerUser(const ConnectionUrl &url);

} // namespace vcat::data
