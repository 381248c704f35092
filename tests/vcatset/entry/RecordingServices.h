/*
 * RecordingServices.h provides the database, recordset, ledger and login services that the entry
 * point tests hand to the component. Each class appends the calls that matter to one shared
 * EventLog and answers from public fields the test sets. Any other member throws std::logic_error
 * through Unexpected, so a call no test planned for fails the test instead of passing silently.
 * FakeDatabase gives out FakeRecordsets sharing its log, and RecordingLedger gives out the
 * database it was built with, or the one InitLedger left.
 */
#pragma once

#include "DataError.h"
#include "Database.h"
#include "LedgerService.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace vcat::test {

// Every call the component makes on the fakes below, in order, as one line each.
using EventLog = std::shared_ptr<QStringList>;

// [[noreturn]] lets the non-void overrides below end in this call with no return statement.
[[noreturn]] inline void Unexpected(const char *what)
{
    throw std::logic_error(std::string("unexpected call: ") + what);
}

class FakeRecordset final : public Recordset {
public:
    FakeRecordset(EventLog log, bool empty) : m_log(std::move(log)), m_empty(empty) {}

    // An empty dsign is at Eof at once with a count of 0; otherwise it claims one row, though no
    // field of it can be read.
    bool Eof() const override { return m_empty; }
    void Close() override
    {
        // The closed state is kept so a test can tell whether the component left rsDsign open.
        m_closed = true;
        m_log->append(QStringLiteral("Close dsign"));
    }
    bool IsClosed() const { return m_closed; }

    int RecordCount() const override { return m_empty ? 0 : 1; }
    void MoveFirst() override { Unexpected("MoveFirst"); }
    void MoveNext() override { Unexpected("MoveNext"); }
    Field Fields(const QString &) const override { Unexpected("Fields"); }
    void Collect(const QString &, const QVariant &) override { Unexpected("Collect"); }
    void AddNew() override { Unexpected("AddNew"); }
    void Edit() override { Unexpected("Edit"); }
    void Update() override { Unexpected("Update"); }
    void FindFirst(const QString &, const QVariantList &) override { Unexpected("FindFirst"); }
    bool NoMatch() const override { Unexpected("NoMatch"); }
    QVariant LastModified() const override { Unexpected("LastModified"); }
    QVariant Bookmark() const override { Unexpected("Bookmark"); }
    void SetBookmark(const QVariant &) override { Unexpected("SetBookmark"); }

private:
    EventLog m_log;
    bool m_empty;
    bool m_closed = false;
};

// A ledger database whose dsign is empty or not; it can fail on opening.
class FakeDatabase final : public Database {
public:
    FakeDatabase(EventLog log, bool dsignEmpty) : m_log(std::move(log)), m_dsignEmpty(dsignEmpty) {}

    void Execute(const QString &, const QVariantList &) override { Unexpected("Execute"); }
    std::unique_ptr<Recordset> OpenRecordset(const QString &source, int type,
                                             const QVariantList &) override
    {
        // Logged before the failure check, so a failing open still shows in the call order.
        m_log->append(QStringLiteral("OpenRecordset %1 %2").arg(source).arg(type));
        if (failOpen)
            throw DataError(DataErrorNumber::ConnectionLost, QStringLiteral("连接已断开"));
        return std::make_unique<FakeRecordset>(m_log, m_dsignEmpty);
    }

    bool failOpen = false;

private:
    EventLog m_log;
    bool m_dsignEmpty;
};

class RecordingLedger final : public LedgerService {
    EventLog m_log;

public:
    explicit RecordingLedger(EventLog log, std::shared_ptr<Database> db = {})
        : m_log(std::move(log)), database(std::move(db))
    {
    }

    void InitLedger(std::shared_ptr<Database> &db, QString &dataName, QString &ztNum,
                    qint16 &year, QString &operatorName, QDate &operateDate) override
    {
        // For example, the ShowFormTest values give "InitLedger 演示账套 001 2026 张三 2026-12-12": each
        // arg call fills the next placeholders in turn.
        m_log->append(QStringLiteral("InitLedger %1 %2 %3 %4 %5")
                          .arg(dataName, ztNum)
                          .arg(year)
                          .arg(operatorName, operateDate.toString(Qt::ISODate)));
        // Keeps what the caller passed, before any replacement, so a test can compare what went in
        // with what came back.
        receivedDatabase = db;
        // With replacement set, the caller's reference is overwritten; database follows either
        // way, so LedgerDatabase returns the same object the caller now holds.
        if (replacement)
            db = replacement;
        database = db;
    }
    std::shared_ptr<Database> LedgerDatabase() override
    {
        // Null unless a database came from the constructor or from InitLedger.
        if (!database)
            Unexpected("LedgerDatabase before InitLedger");
        return database;
    }
    QString FunctionName(QString &code) override
    {
        m_log->append(QStringLiteral("FunctionName %1").arg(code));
        // A fixed name for any code, so refusal texts name 凭证类别设置 whenever this ledger is in use.
        return QStringLiteral("凭证类别设置");
    }

    qint16 LanguageFactor() override { Unexpected("LanguageFactor"); }
    std::shared_ptr<Workspace> LedgerWorkspace() override { Unexpected("LedgerWorkspace"); }
    std::shared_ptr<Database> ReportDatabase() override { Unexpected("ReportDatabase"); }
    QString ReportDatabasePath() override { Unexpected("ReportDatabasePath"); }
    QString TempTableName(QString &) override { Unexpected("TempTableName"); }
    QDate PeriodDate(qint16, qint16) override { Unexpected("PeriodDate"); }
    QDate OperatingDate() override { Unexpected("OperatingDate"); }
    qint16 FiscalYear() override { Unexpected("FiscalYear"); }
    QString OperatorName() override { Unexpected("OperatorName"); }
    QString UnitName() override { Unexpected("UnitName"); }
    void LoadPrintSettings(const QString &, QStringList &) override { Unexpected("LoadPrintSettings"); }
    void SavePrintSettings(const QString &, const QStringList &) override { Unexpected("SavePrintSettings"); }
    QString LookupAccountCode(QString &, qint16, HostBool) override { Unexpected("LookupAccountCode"); }
    QString CategoryUsage(QString &) override { Unexpected("CategoryUsage"); }

    std::shared_ptr<Database> database;
    std::shared_ptr<Database> replacement; // InitLedger puts this into the caller's reference
    std::shared_ptr<Database> receivedDatabase;
};

// Answers TaskAccess per mode (default: granted) and counts the messages shown before
// NotifyRefused through messagesShown.
class RecordingLogin final : public LoginService {
public:
    explicit RecordingLogin(EventLog log) : m_log(std::move(log)) {}

    HostBool TaskAccess(QString &functionCode, qint16 mode, qint16 reserved) override
    {
        m_log->append(QStringLiteral("TaskAccess %1 %2 %3").arg(functionCode).arg(mode).arg(reserved));
        // failOnMode defaults to 99, so nothing throws unless a test sets it to a mode the
        // component uses.
        if (failOnMode == mode)
            throw DataError(DataErrorNumber::Locked, QStringLiteral("锁表忙"));
        // Unlisted modes are granted, so a test lists only the modes it refuses.
        return answers.value(mode, HostTrue);
    }
    QString LastMessage() override { return lastMessage; }
    void NotifyRefused() override
    {
        m_log->append(QStringLiteral("NotifyRefused after %1 message(s)").arg(messagesShown()));
    }

    QMap<int, HostBool> answers;
    QString lastMessage;
    int failOnMode = 99;
    // The default of -1 shows that no fixture wired the count; EntryFixture replaces it with the
    // number of scripted messages.
    std::function<int()> messagesShown = [] { return -1; };

private:
    EventLog m_log;
};

} // namespace vcat::test
