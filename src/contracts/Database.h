#pragma once

#include "Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace vcat {

// A database as the component sees it. Statements keep their shape with ? placeholders;
// values come in params and are bound. Every operation may throw DataError.
class Database {
public:
    virtual ~Database() = default;

    virtual void Execute(const QString &statement, const QVariantList &params = {}) = 0;
    // source: a table name or a select statement; type: dbOpenDynaset or dbOpenSnapshot.
    virtual std::unique_ptr<Recordset> OpenRecordset(const QString &source, int type,
                                                     const QVariantList &params = {}) = 0;
    // The same set for a caller that may never use it (a window's sets, used only when the
    // user saves): nothing need be read or checked before its first use, where a failure then
    // shows. A database without that opens the set at once.
    virtual std::unique_ptr<Recordset> OpenRecordsetOnUse(const QString &source, int type,
                                                          const QVariantList &params = {})
    {
        return OpenRecordset(source, type, params);
    }
    // The rows of a select read once, in order: visit gets each row's values of columns, in
    // that order. A database that can hands them over as they come instead of holding them
    // all; this one reads a snapshot.
    virtual void ForEachRow(const QString &select, const QStringList &columns, const QVariantList &params,
                            const std::function<void(const QVariantList &row)> &visit)
    {
        auto rs = OpenRecordset(select, dbOpenSnapshot, params);
        QVariantList row(columns.size());
        // An empty set has no first row to move to.
        if (rs->RecordCount() > 0) {
            for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                for (qsizetype i = 0; i < columns.size(); ++i)
                    row[i] = rs->Fields(columns.at(i)).Value;
                visit(row);
            }
        }
        rs->Close();
    }
};

// Transactions over the ledger database: they cover every Execute and recordset Update made
// on it between BeginTrans and CommitTrans or Rollback.
class Workspace {
public:
    virtual ~Workspace() = default;

    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void Rollback() = 0;
};

// Rolls the transaction back unless Commit() was reached: no multi-statement write is ever
// left half done by an exception.
class TransactionScope {
public:
    explicit TransactionScope(Workspace &ws) : m_ws(ws) { m_ws.BeginTrans(); }
    ~TransactionScope()
    {
        if (!m_done) {
            try {
                m_ws.Rollback();
            } catch (...) {
            }
        }
    }
    void Commit()
    {
        m_ws.CommitTrans();
        m_done = true;
    }
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;

private:
    Workspace &m_ws;
    bool m_done = false;
};

} // namespace vcat
