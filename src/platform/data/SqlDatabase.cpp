#include "SqlDatabase.h"

#include "ConnectionUrl.h"
#include "DriverMessages.h"
#include "EngineProfile.h"
#include "Identifier.h"
#include "PermissionText.h"
#include "RecordsetSource.h"
#include "ServerPassword.h"
#include "SqlRecordset.h"
#include "SqlValues.h"
#include "StatementCache.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <optional>

namespace vcat::data {

namespace {

QString NewConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("vcat-data-%1").arg(++counter);
}

// The engine's text goes to the log only, and never with the password in it.
[[noreturn]] void CannotOpen(const ConnectionUrl &where, const QString &engineText, const QString &password,
                             const QString &why = {})
{
    QString detail = engineText;
    if (!password.isEmpty())
        detail.replace(password, QStringLiteral("***"));
    QString reason = why;
    if (reason.isEmpty() && where.engine == Engine::Postgres
        && detail.contains(QLatin1String("no password supplied"))) {
        const QString withheld = PasswordWithheld(where);
        reason = !withheld.isEmpty() ? QStringLiteral("服务器要求密码，但") + withheld
            : IsNamedServer(where)
            ? QStringLiteral("服务器要求密码，请设置 VCAT_PG_PASSWORD，或写入 ~/.pgpass（或 PGPASSFILE 指定的文件）")
            : QStringLiteral("服务器要求密码，但它不是命令行指定的服务器，未发送密码");
    }
    const QString text = reason.isEmpty() ? QStringLiteral("无法打开数据库 %1").arg(where.Display())
                                          : QStringLiteral("无法打开数据库 %1: %2").arg(where.Display(), reason);
    throw DataError(DataErrorNumber::ConnectionLost, text, QStringLiteral("Open"), {}, detail);
}

} // namespace

SqlDatabase::SqlDatabase(std::unique_ptr<EngineProfile> profile, const QString &connectionName,
                         const QString &displayUrl)
    : m_profile(std::move(profile)), m_connectionName(connectionName),
      m_connection(QSqlDatabase::database(connectionName, false)), m_displayUrl(displayUrl),
      m_cache(std::make_unique<StatementCache>())
{
}

SqlDatabase::~SqlDatabase()
{
    if (m_profile->Kind() == Engine::Postgres) {
        // The server drops a session's prepared statements with it. Freeing them one by one
        // would talk to a server that may have ended the session since the last statement
        // (the client library cannot know before it tries), and the driver would say so on
        // stderr. The driver goes first; the kept queries then go quietly.
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        m_cache.reset();
    } else {
        // Every query of the connection must be gone before it is closed and removed.
        m_cache.reset();
        m_connection.close();
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    while (!m_atClose.isEmpty()) {
        try {
            m_atClose.takeLast()();
        } catch (...) {
            // a destructor must not throw; the action was best effort
        }
    }
}

std::shared_ptr<SqlDatabase> SqlDatabase::Open(const QString &url)
{
    return Connect(url, false);
}

std::shared_ptr<SqlDatabase> SqlDatabase::OpenToLook(const QString &url)
{
    return Connect(url, false, true);
}

std::shared_ptr<SqlDatabase> SqlDatabase::OpenOrCreate(const QString &url)
{
    // Only the operator's own address is ever created: its server is one they named.
    NameServer(url);
    return Connect(url, true);
}

std::shared_ptr<SqlDatabase> SqlDatabase::Connect(const QString &url, bool create, bool lookOnly)
{
    ConnectionUrl where = ConnectionUrl::Parse(url);
    where.lookOnly = lookOnly;
    auto profile = EngineProfile::For(where.engine);
    const bool created = profile->Prepare(where, create);
    const QString name = NewConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(profile->DriverName(), name);
        if (!db.isValid()) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            CannotOpen(where, {}, {}, QStringLiteral("缺少 Qt SQL 驱动 %1").arg(profile->DriverName()));
        }
        try {
            profile->Configure(db, where);
        } catch (const DataError &) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        bool opened = false;
        {
            std::optional<DriverMessagesHeld> quiet;
            if (where.engine == Engine::Postgres)
                quiet.emplace();
            opened = db.open();
        }
        if (!opened) {
            const QString why = ErrorText(db.lastError());
            const QString password = db.password();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            CannotOpen(where, why, password);
        }
        profile->Opened(db);
    }
    std::shared_ptr<SqlDatabase> database(new SqlDatabase(std::move(profile), name, where.Display()));
    try {
        database->Run(QStringLiteral("Open"), database->m_profile->ProbeStatement(), {},
                      [](QSqlQuery &q) { q.next(); });
        for (const QString &statement : database->m_profile->SetupStatements())
            database->Run(QStringLiteral("Open"), statement, {});
        if (created) {
            for (const QString &statement : database->m_profile->NewDatabaseStatements())
                database->Run(QStringLiteral("Open"), statement, {}, [](QSqlQuery &q) { q.next(); });
        }
    } catch (const DataError &e) {
        CannotOpen(where, e.EngineText(), {},
                   e.Number() == DataErrorNumber::Corrupt ? QStringLiteral("文件不是 SQLite 数据库，或已损坏") : QString());
    }
    return database;
}

Engine SqlDatabase::engine() const
{
    return m_profile->Kind();
}

QString SqlDatabase::DisplayUrl() const
{
    return m_displayUrl;
}

QSqlDatabase SqlDatabase::Connection() const
{
    return m_connection;
}

bool SqlDatabase::ConnectionGone() const
{
    // The PostgreSQL driver is open only while the client library's connection is good; once
    // the server has gone it stays closed: nothing reconnects behind the operator's back.
    return m_profile->Kind() == Engine::Postgres && !Connection().isOpen();
}

bool SqlDatabase::InTransaction() const
{
    return !m_levels.isEmpty();
}

void SqlDatabase::AtClose(std::function<void()> action)
{
    m_atClose.append(std::move(action));
}

bool SqlDatabase::HasTable(const QString &name)
{
    return CountTables({name}) == 1;
}

int SqlDatabase::CountTables(const QStringList &names)
{
    QVariantList params;
    for (const QString &name : names) {
        if (IsIdentifier(name))
            params.append(name);
    }
    if (params.isEmpty())
        return 0;
    return QueryValue(m_profile->TableCountStatement(int(params.size())), params).toInt();
}

QVariant SqlDatabase::QueryValue(const QString &sql, const QVariantList &params)
{
    QVariant value;
    Run(QStringLiteral("QueryValue"), sql, params, [&value](QSqlQuery &q) {
        if (q.next())
            value = FromSql(q.value(0));
    });
    return value;
}

void SqlDatabase::Execute(const QString &statement, const QVariantList &params)
{
    Run(QStringLiteral("Execute"), statement, params);
}

namespace {

void CheckType(int type, const QString &source)
{
    if (type != dbOpenDynaset && type != dbOpenSnapshot)
        throw DataError(DataErrorNumber::Other, QStringLiteral("未知的记录集类型 %1").arg(type),
                        QStringLiteral("OpenRecordset"), source, {});
}

} // namespace

std::unique_ptr<vcat::Recordset> SqlDatabase::OpenRecordsetOnUse(const QString &source, int type,
                                                                 const QVariantList &params)
{
    CheckType(type, source);
    auto set = std::make_unique<SqlRecordset>(shared_from_this(), RecordsetSource::Parse(source),
                                              type == dbOpenDynaset, params);
    set->Pend();
    return set;
}

std::unique_ptr<vcat::Recordset> SqlDatabase::OpenRecordset(const QString &source, int type,
                                                            const QVariantList &params)
{
    CheckType(type, source);
    const RecordsetSource from = RecordsetSource::Parse(source);
    auto set = std::make_unique<SqlRecordset>(shared_from_this(), from, type == dbOpenDynaset, params);
    if (type == dbOpenDynaset && from.isTableName) {
        // A whole table opened for adding rows is often never read: learn its columns now and
        // read its rows when first asked.
        Run(QStringLiteral("OpenRecordset"), from.sql + QStringLiteral(" WHERE 1=0"), {},
            [&set](QSqlQuery &q) { set->Defer(q); });
        return set;
    }
    // Kept prepared on PostgreSQL, where preparing costs two more round trips; a plan gone
    // stale because the table changed is prepared afresh (Run). SQLite prepares in process,
    // and its driver cannot take a kept select whose table changed its columns.
    Run(QStringLiteral("OpenRecordset"), from.sql, params, [&set](QSqlQuery &q) { set->Load(q); },
        engine() == Engine::Postgres ? Reuse::Prepared : Reuse::Once);
    return set;
}

void SqlDatabase::ForEachRow(const QString &select, const QStringList &columns, const QVariantList &params,
                             const std::function<void(const QVariantList &row)> &visit)
{
    Run(QStringLiteral("OpenRecordset"), select, params, [&](QSqlQuery &q) {
        QList<int> at;
        for (const QString &name : columns) {
            at << q.record().indexOf(name);
            if (at.last() < 0)
                throw DataError(DataErrorNumber::Other, QStringLiteral("找不到字段 %1").arg(name.left(64)),
                                QStringLiteral("Recordset"), {},
                                QStringLiteral("Item not found in this collection: %1").arg(name.left(64)));
        }
        QVariantList row(columns.size());
        while (q.next()) {
            for (qsizetype i = 0; i < at.size(); ++i)
                row[i] = FromSql(q.value(at.at(i)));
            visit(row);
        }
    }, engine() == Engine::Postgres ? Reuse::Prepared : Reuse::Once);
}

void SqlDatabase::Run(const QString &operation, const QString &sql, const QVariantList &params,
                      const std::function<void(QSqlQuery &)> &visit, Reuse reuse)
{
    const QSqlDatabase &db = m_connection;
    if (!db.isOpen())
        throw DataError(DataErrorNumber::ConnectionLost, DataErrorText(DataErrorNumber::ConnectionLost), operation,
                        sql, QStringLiteral("database %1 is closed").arg(m_displayUrl));
    std::unique_ptr<QSqlQuery> once;
    // A statement prepared for once whose server went away meanwhile is kept until the driver
    // has gone, like the others: freeing it now would only make the driver complain on stderr.
    struct Retire {
        SqlDatabase *db;
        std::unique_ptr<QSqlQuery> &query;
        ~Retire()
        {
            // The client library may learn that the session ended only after the statement's
            // own error told of it.
            if (query && (db->ConnectionGone()
                          || (query->lastError().isValid()
                              && db->Profile().ErrorNumber(query->lastError()) == DataErrorNumber::ConnectionLost)))
                db->m_cache->Retire(std::move(query));
        }
    } retire{this, once};
    QSqlQuery *query = nullptr;
    if (params.isEmpty()) {
        // Without values there is nothing to bind; DDL cannot be prepared on every engine.
        once = std::make_unique<QSqlQuery>(db);
        once->setForwardOnly(true);
        if (!once->exec(sql))
            Fail(once->lastError(), operation, sql);
        query = once.get();
    } else {
        query = reuse == Reuse::Prepared ? m_cache->Find(sql) : nullptr;
        const bool reused = query != nullptr;
        if (!query) {
            auto fresh = std::make_unique<QSqlQuery>(db);
            fresh->setForwardOnly(true);
            if (!fresh->prepare(sql))
                Fail(fresh->lastError(), operation, sql);
            if (reuse == Reuse::Prepared) {
                query = &m_cache->Keep(sql, std::move(fresh));
            } else {
                once = std::move(fresh);
                query = once.get();
            }
        }
        for (int i = 0; i < params.size(); ++i)
            query->bindValue(i, ToSql(params.at(i)));
        if (!query->exec()) {
            const QSqlError error = query->lastError();
            query->finish();
            // PostgreSQL refuses a kept plan whose result columns the table no longer has
            // (0A000). Outside a transaction nothing was done: prepare it again and rerun.
            if (reused && error.nativeErrorCode() == QLatin1String("0A000")) {
                m_cache->Forget(sql);
                if (m_levels.isEmpty()) {
                    Run(operation, sql, params, visit, reuse);
                    return;
                }
            }
            Fail(error, operation, sql);
        }
    }
    struct Finish {
        QSqlQuery *q;
        ~Finish() { q->finish(); }
    } finish{query};
    if (visit)
        visit(*query);
    // A fetch that stopped on an error is a failure, never a short result: rows are read a
    // few at a time, and a connection or a page can fail half way.
    if (query->lastError().isValid())
        Fail(query->lastError(), operation, sql);
}

void SqlDatabase::Fail(const QSqlError &error, const QString &operation, const QString &sql)
{
    int number = m_profile->ErrorNumber(error);
    // A server that went away mid-statement may leave no error code, only a closed connection.
    if (number == DataErrorNumber::Other && !Connection().isOpen())
        number = DataErrorNumber::ConnectionLost;
    const QString description = number == DataErrorNumber::NoPermission ? PermissionText(error.databaseText(), sql)
                                                                         : DataErrorText(number);
    const DataError failure(number, description, operation, sql, ErrorText(error));
    if (!m_levels.isEmpty() && !m_levels.last().failed)
        m_levels.last() = {true, failure.Number(), failure.EngineText()};
    throw failure;
}

void SqlDatabase::RunControl(const QString &operation, const QString &sql)
{
    if (ConnectionGone())
        throw DataError(DataErrorNumber::ConnectionLost, DataErrorText(DataErrorNumber::ConnectionLost), operation,
                        sql, QStringLiteral("the server of %1 has gone").arg(m_displayUrl));
    QSqlQuery q(Connection());
    if (!q.exec(sql))
        Fail(q.lastError(), operation, sql);
}

void SqlDatabase::Attach(SqlRecordset *set)
{
    m_sets.append(set);
}

void SqlDatabase::Detach(SqlRecordset *set)
{
    m_sets.removeOne(set);
}

void SqlDatabase::Ended(int depth, bool committed)
{
    for (SqlRecordset *set : std::as_const(m_sets))
        set->TransactionEnded(depth, committed);
}

void SqlDatabase::BeginTrans()
{
    if (m_levels.isEmpty())
        RunControl(QStringLiteral("BeginTrans"), m_profile->BeginStatement());
    else
        RunControl(QStringLiteral("BeginTrans"), QStringLiteral("SAVEPOINT vcat_sp%1").arg(m_levels.size()));
    m_levels.append(TransactionLevel{});
}

void SqlDatabase::CommitTrans()
{
    const QString operation = QStringLiteral("CommitTrans");
    if (m_levels.isEmpty())
        throw DataError(DataErrorNumber::Other, QStringLiteral("没有开始的事务，无法提交"), operation, {}, {});
    const TransactionLevel level = m_levels.last();
    if (level.failed) {
        // PostgreSQL would answer COMMIT with a silent rollback; both engines refuse instead.
        // The level stays open: the caller's Rollback (or its scope) unwinds exactly this one.
        throw DataError(level.number, DataErrorText(level.number), operation, {},
                        QStringLiteral("a statement of the transaction failed: ") + level.engineText);
    }
    // A failed COMMIT leaves the level open too, so that the caller's Rollback still works.
    if (m_levels.size() == 1)
        RunControl(operation, QStringLiteral("COMMIT"));
    else
        RunControl(operation, QStringLiteral("RELEASE SAVEPOINT vcat_sp%1").arg(m_levels.size() - 1));
    m_levels.removeLast();
    Ended(m_levels.size() + 1, true);
}

void SqlDatabase::Rollback()
{
    const QString operation = QStringLiteral("Rollback");
    if (m_levels.isEmpty())
        return; // nothing to undo: a guard after a failed BeginTrans lands here
    const int depth = m_levels.size();
    m_levels.removeLast();
    Ended(depth, false);
    // The server undid the transaction when the connection went; there is nobody to ask.
    if (ConnectionGone()) {
        if (!m_levels.isEmpty())
            m_levels.last() = {true, DataErrorNumber::ConnectionLost, QStringLiteral("the server has gone")};
        throw DataError(DataErrorNumber::ConnectionLost, DataErrorText(DataErrorNumber::ConnectionLost), operation,
                        QStringLiteral("ROLLBACK"), QStringLiteral("the server of %1 has gone").arg(m_displayUrl));
    }
    QSqlQuery q(Connection());
    if (depth > 1) {
        const QString savepoint = QStringLiteral("vcat_sp%1").arg(depth - 1);
        const QString undo = QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint;
        const QString release = QStringLiteral("RELEASE SAVEPOINT ") + savepoint;
        if (!q.exec(undo) || !q.exec(release)) {
            const QSqlError error = q.lastError();
            const int number = m_profile->ErrorNumber(error);
            // The outer level cannot keep what it did either.
            m_levels.last() = {true, number, ErrorText(error)};
            throw DataError(number, DataErrorText(number), operation, undo, ErrorText(error));
        }
        return;
    }
    // The engine may have ended the transaction itself (a failed COMMIT); only a lost
    // connection is worth reporting.
    if (!q.exec(QStringLiteral("ROLLBACK")) && m_profile->ErrorNumber(q.lastError()) == DataErrorNumber::ConnectionLost)
        throw DataError(DataErrorNumber::ConnectionLost, DataErrorText(DataErrorNumber::ConnectionLost), operation,
                        QStringLiteral("ROLLBACK"), ErrorText(q.lastError()));
}

} // namespace vcat::data
