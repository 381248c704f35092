/*
 * Declares the EngineProfile for PostgreSQL; only the engine kind and the Qt driver name are
 * defined inline, and the other overrides are only declared.
 */
#pragma once

#include "EngineProfile.h"

namespace vcat::data {

// PostgreSQL: a server shared by several operators; SQLSTATE codes tell the failures apart.
class PostgresProfile final : public EngineProfile {
public:
    Engine Kind() const override { return Engine::Postgres; }
    // QPSQL is Qt's PostgreSQL driver; SqlDatabase::Connect passes this name to
    // QSqlDatabase::addDatabase.
    QString DriverName() const override { return QStringLiteral("QPSQL"); }
    QString GeneratedKeyColumn() const override;
    void Configure(QSqlDatabase &db, const ConnectionUrl &url) const override;
    void Opened(QSqlDatabase &db) const override;
    QStringList SetupStatements() const override;
    bool Prepare(const ConnectionUrl &url, bool create) const override;
    QString ProbeStatement() const override;
    QString TableCountStatement(int names) const override;
    QString BeginStatement() const override;
    int ErrorNumber(const QSqlError &error) const override;
};

} // namespace vcat::data
