#pragma once

#include "SqlDatabase.h"

#include <QString>

namespace vcat::data {

// Where a database lives, parsed from "PATH", "sqlite:PATH", "postgresql://user@host:port/dbname"
// or a connection service: "service=NAME" or "postgresql:///?service=NAME" (what the address
// leaves open comes from the service). It never carries a password.
struct ConnectionUrl {
    Engine engine = Engine::Sqlite;
    QString path; // SQLite file
    QString user;
    QString host;     // a name, an address or a socket folder
    QString hostAddr; // a numeric address the connection goes to; host then only names it
    int port = -1;
    QString databaseName;
    QString sslMode;
    QString service; // a name of the client library's service file; empty: none
    // SQLite: opened only to look at before it is recognised: nothing of it, not even a log or
    // journal beside it, may change (read-only and immutable).
    bool lookOnly = false;

    // Throws DataError 3146 for a malformed url or one that holds a password.
    static ConnectionUrl Parse(const QString &url);
    QString Display() const;
    ConnectionUrl WithDatabase(const QString &name) const;
};

} // namespace vcat::data
