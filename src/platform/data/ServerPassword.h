#pragma once

#include <QString>

namespace vcat::data {

struct ConnectionUrl;

// The operator named this server on the command line (an address or a connection service):
// the password of VCAT_PG_PASSWORD may be sent to it. A server is its host, hostaddr, port and
// user as the client library resolves them from the address together with the environment
// (PGHOST, PGHOSTADDR, PGPORT, PGUSER, PGSERVICE and the service file) and its defaults; a
// stored address is resolved the same way, and only one that reaches the same values is named.
// Addresses read from a ledger are never named, so a stored address cannot draw the operator's
// password to another server. The TLS mode it resolves to (the address's, its service's,
// PGSSLMODE or the client library's "prefer") becomes the least that any address of the same
// host, hostaddr and port gets. Anything but a PostgreSQL url is ignored.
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
// A stored address never gets less TLS than the operator chose for its resolved host and port (on the
// command line, else PGSSLMODE, else the client library's "prefer"); one that asked for less is
// given the operator's mode and no password.
ServerAccess AccessFor(const ConnectionUrl &url);
// Why no password goes to url (a stored address that asked for less TLS); empty when none is
// held back. Connects to nothing.
QString PasswordWithheld(const ConnectionUrl &url);

} // namespace vcat::data
