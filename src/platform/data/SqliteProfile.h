#pragma once

#include "EngineProfile.h"

namespace vcat::data {

// SQLite: one file, foreign keys switched on per connection, waits on a busy file.
class SqliteProfile final : public EngineProfile {
public:
    Engine Kind() const override { return Engine::Sqlite; }
    QString DriverName() const override { return QStringLiteral("QSQLITE"); }
    QString GeneratedKeyColumn() const override;
    void Configure(QSqlDatabase &db, const ConnectionUrl &url) const override;
    QStringList SetupStatements() const override;
    bool Prepare(const ConnectionUrl &url, bool create) const override;
    QString ProbeStatement() const override;
    QStringList NewDatabaseStatements() const override;
    QString TableCountStatement(int names) const override;
    QString BeginStatement() const override;
    int ErrorNumber(const QSqlError &error) const override;
};

} // namespace vcat::data
