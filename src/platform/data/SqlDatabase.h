#pragma once

#include "Database.h"
#include "DataError.h"
#include "Recordset.h"

#include <QSqlDatabase>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class QSqlError;
class QSqlQuery;

namespace vcat::data {

enum class Engine { Sqlite, Postgres };

class EngineProfile;
class SqlRecordset;
class StatementCache;

// The ledger database over Qt SQL: statements, recordsets and transactions on one connection.
class SqlDatabase final : public vcat::Database,
                          public vcat::Workspace,
                          public std::enable_shared_from_this<SqlDatabase> {
public:
    // url: a SQLite file path (or sqlite:PATH), postgresql://user@host:port/dbname or a
    // connection service (service=NAME). A password (VCAT_PG_PASSWORD, or the client library's
    // own) goes only to a server named with NameServer; it is never printed. Nothing in the database is written: it is
    // read once to see that it is a database at all. A SQLite file this account may not write
    // is opened read-only. Throws DataError 3146 with one clear line when it cannot open.
    static std::shared_ptr<SqlDatabase> Open(const QString &url);
    // Like Open, but only to look at a database before it is recognised: nothing of it changes
    // (a SQLite file is read as it stands, its log and journal left alone). Not for reading what
    // others may be writing meanwhile.
    static std::shared_ptr<SqlDatabase> OpenToLook(const QString &url);
    // Like Open, but first creates the database when missing (SQLite: new file; PostgreSQL:
    // CREATE DATABASE via the maintenance database "postgres", with a checked identifier).
    // The url is the operator's own: its server counts as named. Only a database created by
    // this call is set up for shared use (SQLite: write-ahead log).
    static std::shared_ptr<SqlDatabase> OpenOrCreate(const QString &url);

    ~SqlDatabase() override;
    SqlDatabase(const SqlDatabase &) = delete;
    SqlDatabase &operator=(const SqlDatabase &) = delete;

    Engine engine() const;
    QString DisplayUrl() const; // never holds the password
    bool HasTable(const QString &name);
    // How many of the names are tables or views here; a name that is no identifier counts none.
    int CountTables(const QStringList &names);
    // First column of the first row, Null when there is none.
    QVariant QueryValue(const QString &sql, const QVariantList &params = {});
    // For engine-specific statements of the ledger layer.
    QSqlDatabase Connection() const;
    bool InTransaction() const;
    // A PostgreSQL connection whose server has gone (stopped, restarted, the network cut).
    bool ConnectionGone() const;
    // Runs after the connection is closed, e.g. to remove a test database; the last one
    // added runs first.
    void AtClose(std::function<void()> action);

    // Database
    void Execute(const QString &statement, const QVariantList &params = {}) override;
    std::unique_ptr<vcat::Recordset> OpenRecordset(const QString &source, int type,
                                                   const QVariantList &params = {}) override;
    // Reads nothing here: the set reads its columns and rows when first asked for them.
    std::unique_ptr<vcat::Recordset> OpenRecordsetOnUse(const QString &source, int type,
                                                        const QVariantList &params = {}) override;
    // Streamed: one row is held at a time.
    void ForEachRow(const QString &select, const QStringList &columns, const QVariantList &params,
                    const std::function<void(const QVariantList &row)> &visit) override;

    // Workspace: a nested BeginTrans is a savepoint.
    void BeginTrans() override;
    void CommitTrans() override;
    void Rollback() override;

    // Used by the recordsets of this database: runs a statement and hands it to visit while it
    // is positioned before its first row. With Reuse::Prepared a statement with parameters is
    // prepared once per text and kept.
    enum class Reuse { Prepared, Once };
    // operation names what the caller was doing, for the DataError of a failure. A fetch in
    // visit that stops on an error throws that error once visit returns.
    void Run(const QString &operation, const QString &sql, const QVariantList &params,
             const std::function<void(QSqlQuery &)> &visit = {}, Reuse reuse = Reuse::Prepared);
    const EngineProfile &Profile() const { return *m_profile; }
    // Open recordsets hear when a transaction ends, so that a rollback also undoes their rows.
    void Attach(SqlRecordset *set);
    void Detach(SqlRecordset *set);
    int TransactionDepth() const { return int(m_levels.size()); }
    // Throws the DataError for a failure of the engine; inside a transaction it also marks the
    // transaction as failed, so that CommitTrans cannot keep half of it.
    [[noreturn]] void Fail(const QSqlError &error, const QString &operation, const QString &sql);

private:
    SqlDatabase(std::unique_ptr<EngineProfile> profile, const QString &connectionName,
                const QString &displayUrl);
    static std::shared_ptr<SqlDatabase> Connect(const QString &url, bool create, bool lookOnly = false);
    void RunControl(const QString &operation, const QString &sql);
    void Ended(int depth, bool committed);

    struct TransactionLevel {
        bool failed = false;
        int number = 0;
        QString engineText;
    };

    std::unique_ptr<EngineProfile> m_profile;
    QString m_connectionName;
    // Held rather than looked up by name on every statement; let go before the name is removed.
    QSqlDatabase m_connection;
    QString m_displayUrl;
    std::unique_ptr<StatementCache> m_cache;
    QList<TransactionLevel> m_levels; // outermost first; the others are savepoints
    QList<std::function<void()>> m_atClose;
    QList<SqlRecordset *> m_sets;
};

// Engine differences used by DDL writers: the generated key column type.
// "INTEGER PRIMARY KEY AUTOINCREMENT" / "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"
QString GeneratedKeyColumn(Engine e);

} // namespace vcat::data
