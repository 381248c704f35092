#pragma once

#include "LedgerService.h"
#include "ReportStore.h"
#include "SqlDatabase.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace vcat::ledger {

// The working context of one account set over the settings and the ledger database.
// Created empty (as the component's factory does), every operation but LanguageFactor fails
// with a clear DataError until InitLedger.
class SqlLedgerService final : public LedgerService {
public:
    SqlLedgerService() = default;

    // db: the settings database. When it is null, the settings database at the URL dataName is
    // opened and handed back in db; a db that is not a SqlDatabase is refused. The account
    // set (ztNum, year) names its ledger's location; an empty location means the settings
    // database itself. An invalid operateDate stands for today.
    void InitLedger(std::shared_ptr<Database> &db, QString &dataName, QString &ztNum, qint16 &year,
                    QString &operatorName, QDate &operateDate) override;
    bool IsInitialised() const { return m_ledger != nullptr; }

    qint16 LanguageFactor() override { return 1; }
    std::shared_ptr<Database> LedgerDatabase() override { return Ledger(); }
    std::shared_ptr<Workspace> LedgerWorkspace() override { return Ledger(); }
    std::shared_ptr<Database> ReportDatabase() override;
    QString ReportDatabasePath() override;
    QString TempTableName(QString &prefix) override;
    // An invalid date for a period outside 0..11 or missing from the calendar.
    QDate PeriodDate(qint16 period, qint16 which) override;
    QDate OperatingDate() override;
    qint16 FiscalYear() override;
    QString OperatorName() override;
    QString UnitName() override;
    void LoadPrintSettings(const QString &key, QStringList &settings) override;
    void SavePrintSettings(const QString &key, const QStringList &settings) override;
    QString FunctionName(QString &code) override;
    // mode 1: leaf accounts only; any other value (the component passes 2): any level.
    // exact true: the code must equal a chart code as it stands (case and blanks count);
    // false: blanks around it and letter case are ignored and the chart's own code comes back.
    QString LookupAccountCode(QString &code, qint16 mode, HostBool exact) override;
    // Counts the distinct vouchers carrying the sign.
    QString CategoryUsage(QString &sign) override;
    // GL_chart in code order.
    QList<ChartEntry> ChartOfAccounts() override;
    // The settings and the ledger database's files (SQLite) and the report database's.
    QStringList DatabaseFiles() override;
    // PostgreSQL: the server's time at the start of the transaction.
    QString ChangeTime() override;

    // Where the report databases go; empty means ReportStore::DefaultDirectory().
    void SetReportDirectory(const QString &directory);
    std::shared_ptr<data::SqlDatabase> SettingsDatabase() { Ledger(); return m_settings; }
    QString ZtNum() const { return m_ztNum; }

private:
    std::shared_ptr<data::SqlDatabase> Ledger();
    ReportStore &Reports();

    std::shared_ptr<data::SqlDatabase> m_settings;
    std::shared_ptr<data::SqlDatabase> m_ledger;
    std::optional<ReportStore> m_reports;
    QString m_reportDirectory;
    QString m_dataName;
    QString m_ztNum;
    qint16 m_year = 0;
    QString m_operator;
    QDate m_operateDate;
    QString m_unitName;
};

} // namespace vcat::ledger
