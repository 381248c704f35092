#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace vcat::data {

// What the client library makes of some connection options together with the environment
// (PGHOST, PGHOSTADDR, PGPORT, PGUSER, PGSSLMODE, PGSERVICE, the service file) and its own
// defaults: every option's value as it would connect with them. Connects to nothing and reads
// no password. False when the library refuses the options; said then holds its words.
using ClientOptionList = QList<std::pair<QByteArray, QByteArray>>;
bool ResolveClientOptions(const ClientOptionList &given, QHash<QByteArray, QString> &resolved, QString *said = nullptr);

// A postgresql:// address as the client library reads it: every option it gives, the query's
// included (host, hostaddr, port, user, dbname win over the address's own), nothing filled in.
// False when the library refuses it; said then holds its words.
bool ParseClientUri(const QByteArray &uri, QHash<QByteArray, QString> &given, QString *said = nullptr);

} // namespace vcat::data
