#pragma once

#include "Database.h"
#include "Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace vcat::test {

// One call that reached the database: Execute, OpenRecordset(OnUse), BeginTrans, CommitTrans,
// Rollback, or on a recordset opened through it FindFirst, AddNew, Edit, Collect, Update, Close.
struct RecordedCall {
    QString operation;
    QString statement; // Execute: the statement; OpenRecordset: the source; FindFirst: the criteria;
                       // Collect: the field name
    QVariantList params; // Collect: the value
    int type = 0;        // OpenRecordset: the recordset type
};

using CallLog = std::shared_ptr<QList<RecordedCall>>;
// Runs after a call is recorded and before it is forwarded; a test may throw a DataError from
// it to make that call fail.
using CallHook = std::function<void(const RecordedCall &)>;

// Forwards to a recordset and records its changes and searches in the database's log.
class RecordingRecordset final : public Recordset {
public:
    RecordingRecordset(std::unique_ptr<Recordset> inner, CallLog log, CallHook hook)
        : m_inner(std::move(inner)), m_log(std::move(log)), m_hook(std::move(hook))
    {
    }

    bool Eof() const override { return m_inner->Eof(); }
    int RecordCount() const override { return m_inner->RecordCount(); }
    void MoveFirst() override { m_inner->MoveFirst(); }
    void MoveNext() override { m_inner->MoveNext(); }
    Field Fields(const QString &name) const override { return m_inner->Fields(name); }
    void Collect(const QString &name, const QVariant &value) override
    {
        Note({QStringLiteral("Collect"), name, {value}});
        m_inner->Collect(name, value);
    }
    void AddNew() override
    {
        Note({QStringLiteral("AddNew"), {}, {}});
        m_inner->AddNew();
    }
    void Edit() override
    {
        Note({QStringLiteral("Edit"), {}, {}});
        m_inner->Edit();
    }
    void Update() override
    {
        Note({QStringLiteral("Update"), {}, {}});
        m_inner->Update();
    }
    void FindFirst(const QString &criteria, const QVariantList &params = {}) override
    {
        Note({QStringLiteral("FindFirst"), criteria, params});
        m_inner->FindFirst(criteria, params);
    }
    bool NoMatch() const override { return m_inner->NoMatch(); }
    QVariant LastModified() const override { return m_inner->LastModified(); }
    QVariant Bookmark() const override { return m_inner->Bookmark(); }
    void SetBookmark(const QVariant &bookmark) override { m_inner->SetBookmark(bookmark); }
    void Close() override
    {
        Note({QStringLiteral("Close"), {}, {}});
        m_inner->Close();
    }

private:
    void Note(const RecordedCall &call)
    {
        m_log->append(call);
        if (m_hook)
            m_hook(call);
    }

    std::unique_ptr<Recordset> m_inner;
    CallLog m_log;
    CallHook m_hook;
};

// A decorator around any Database (and its Workspace) that records every call in order and
// forwards it, for tests about the statements a component runs. Without a workspace the
// transaction calls are only recorded.
class RecordingDatabase final : public Database, public Workspace {
public:
    explicit RecordingDatabase(std::shared_ptr<Database> inner, std::shared_ptr<Workspace> workspace = {})
        : m_inner(std::move(inner)), m_workspace(std::move(workspace))
    {
    }

    void Execute(const QString &statement, const QVariantList &params = {}) override
    {
        Note({QStringLiteral("Execute"), statement, params});
        m_inner->Execute(statement, params);
    }
    std::unique_ptr<Recordset> OpenRecordset(const QString &source, int type,
                                             const QVariantList &params = {}) override
    {
        Note({QStringLiteral("OpenRecordset"), source, params, type});
        return std::make_unique<RecordingRecordset>(m_inner->OpenRecordset(source, type, params), m_log, hook);
    }
    std::unique_ptr<Recordset> OpenRecordsetOnUse(const QString &source, int type,
                                                  const QVariantList &params = {}) override
    {
        Note({QStringLiteral("OpenRecordsetOnUse"), source, params, type});
        return std::make_unique<RecordingRecordset>(m_inner->OpenRecordsetOnUse(source, type, params), m_log, hook);
    }
    void BeginTrans() override { Transaction(QStringLiteral("BeginTrans"), &Workspace::BeginTrans); }
    void CommitTrans() override { Transaction(QStringLiteral("CommitTrans"), &Workspace::CommitTrans); }
    void Rollback() override { Transaction(QStringLiteral("Rollback"), &Workspace::Rollback); }

    const QList<RecordedCall> &Calls() const { return *m_log; }
    // The operations in order, e.g. {"BeginTrans", "AddNew", "Collect", ...}.
    QStringList Operations() const
    {
        QStringList names;
        for (const auto &c : *m_log)
            names.append(c.operation);
        return names;
    }
    // The statements given to Execute, in order.
    QStringList Statements() const
    {
        QStringList texts;
        for (const auto &c : *m_log) {
            if (c.operation == QLatin1String("Execute"))
                texts.append(c.statement);
        }
        return texts;
    }
    void Clear() { m_log->clear(); }

    CallHook hook;

private:
    void Note(const RecordedCall &call)
    {
        m_log->append(call);
        if (hook)
            hook(call);
    }
    void Transaction(const QString &name, void (Workspace::*op)())
    {
        Note({name, {}, {}});
        if (m_workspace)
            ((*m_workspace).*op)();
    }

    std::shared_ptr<Database> m_inner;
    std::shared_ptr<Workspace> m_workspace;
    CallLog m_log = std::make_shared<QList<RecordedCall>>();
};

} // namespace vcat::test
