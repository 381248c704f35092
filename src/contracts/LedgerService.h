#pragma once

#include "Database.h"
#include "HostBool.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace vcat {

// One account of the ledger's chart, as the account reference shows it.
struct ChartEntry {
    QString code;
    QString name;
    qint16 grade = 1;   // 1 for the top level
    bool leaf = true;   // no account below it
};

// The host's ledger object: working context of one account set. Parameters the host passes
// by reference are C++ references.
class LedgerService {
public:
    virtual ~LedgerService() = default;

    // db: the ledger settings database; the service may replace it. Afterwards every
    // operation below serves the account set (dataName, ztNum, year).
    virtual void InitLedger(std::shared_ptr<Database> &db, QString &dataName, QString &ztNum,
                            qint16 &year, QString &operatorName, QDate &operateDate) = 0;

    virtual qint16 LanguageFactor() = 0;
    virtual std::shared_ptr<Database> LedgerDatabase() = 0;
    virtual std::shared_ptr<Workspace> LedgerWorkspace() = 0;
    virtual std::shared_ptr<Database> ReportDatabase() = 0;
    virtual QString ReportDatabasePath() = 0;
    // A table name starting with prefix that ReportDatabase does not hold yet.
    virtual QString TempTableName(QString &prefix) = 0;
    // period 0-11; which 0 = first day, 1 = last day.
    virtual QDate PeriodDate(qint16 period, qint16 which) = 0;
    virtual QDate OperatingDate() = 0;
    virtual qint16 FiscalYear() = 0;
    virtual QString OperatorName() = 0;
    virtual QString UnitName() = 0;
    // settings: paper size code as text, "True"/"False" for landscape.
    virtual void LoadPrintSettings(const QString &key, QStringList &settings) = 0;
    virtual void SavePrintSettings(const QString &key, const QStringList &settings) = 0;
    virtual QString FunctionName(QString &code) = 0;
    // Gives code back unchanged exactly when the chart of accounts holds it; otherwise empty.
    virtual QString LookupAccountCode(QString &code, qint16 mode, HostBool exact) = 0;
    // Empty when nothing uses the category; else a text saying what does, shown before
    // "不能删除！".
    virtual QString CategoryUsage(QString &sign) = 0;
    // The chart of accounts in code order, for the account reference dialog. A host that
    // keeps no chart gives none.
    virtual QList<ChartEntry> ChartOfAccounts() { return {}; }
    // The files that hold the account set's databases (settings, ledger, local report
    // database; SQLite files only), which no print or export may write over. A host that
    // keeps none in files gives none.
    virtual QStringList DatabaseFiles() { return {}; }
    // When a change of the categories is recorded, yyyy-MM-dd HH:mm:ss: the server's clock for
    // a ledger on a server; this machine's local time otherwise.
    virtual QString ChangeTime() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
};

// The host's rights and lock service for the signed-in operator.
class LoginService {
public:
    virtual ~LoginService() = default;

    // mode 1: the operator holds the right; -1: take the function's run lock; 0: give it back.
    virtual HostBool TaskAccess(QString &functionCode, qint16 mode, qint16 reserved) = 0;
    virtual QString LastMessage() = 0;
    virtual void NotifyRefused() = 0;
};

using LedgerServicePtr = std::shared_ptr<LedgerService>;
using LoginServicePtr = std::shared_ptr<LoginService>;

} // namespace vcat
