#pragma once

#include "SqlDatabase.h"

#include <QSqlError>
#include <QString>
#include <QStringList>

#include <memory>

namespace vcat::data {

struct ConnectionUrl;

// What differs between the engines: driver and connection set-up, DDL, error numbers.
class EngineProfile {
public:
    virtual ~EngineProfile() = default;

    virtual Engine Kind() const = 0;
    virtual QString DriverName() const = 0;
    virtual QString GeneratedKeyColumn() const = 0;
    // Before open: file or server, user, password, options.
    virtual void Configure(QSqlDatabase &db, const ConnectionUrl &url) const = 0;
    // Right after the driver opened the connection, before any statement.
    virtual void Opened(QSqlDatabase &) const {}
    // Run once on every new connection.
    virtual QStringList SetupStatements() const = 0;
    // Before connecting: with create, makes the database when it is missing; without, throws
    // DataError 3146 where the engine would silently create it. True when this call creates
    // the database (here or at connect).
    virtual bool Prepare(const ConnectionUrl &url, bool create) const = 0;
    // Run once on a database that this program has just created: nothing that exists already
    // is changed before its owner has recognised it.
    virtual QStringList NewDatabaseStatements() const { return {}; }
    // Run right after connecting: a read that fails when the file or server is not a
    // database at all. No writes.
    virtual QString ProbeStatement() const = 0;
    // How many of `names` bound names (all checked identifiers) are tables or views: one
    // round trip however many tables a database is recognised by.
    virtual QString TableCountStatement(int names) const = 0;
    virtual QString BeginStatement() const = 0;
    // The number of the error table for a failure of this engine.
    virtual int ErrorNumber(const QSqlError &error) const = 0;

    static std::unique_ptr<EngineProfile> For(Engine engine);
};

// The engine's own text of a failure, on one line.
QString ErrorText(const QSqlError &error);

} // namespace vcat::data
