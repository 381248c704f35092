#pragma once

#include "LedgerService.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <memory>

namespace vcat::test {

// A ledger service for the output commands over real databases: a ledger database, a report
// database of its own, fixed head values, page settings in memory, and a record of the table
// names it gave out.
class OutputLedger final : public LedgerService {
public:
    std::shared_ptr<Database> ledgerDb;
    std::shared_ptr<Workspace> workspace;
    std::shared_ptr<Database> reportDb;
    QString reportPath;
    qint16 year = 2003;
    QDate operatingDate{2003, 5, 7};
    QString unit = QStringLiteral("演示单位");
    QString operatorName = QStringLiteral("张三");
    QHash<QString, QStringList> printSettings;
    QList<QStringList> saved; // every SavePrintSettings list, in order
    QStringList tableNames;   // every TempTableName answer, in order

    std::shared_ptr<Database> LedgerDatabase() override { return ledgerDb; }
    std::shared_ptr<Workspace> LedgerWorkspace() override { return workspace; }
    std::shared_ptr<Database> ReportDatabase() override { return reportDb; }
    QString ReportDatabasePath() override { return reportPath; }
    QString TempTableName(QString &prefix) override
    {
        tableNames.append(prefix + QString::number(tableNames.size() + 1));
        return tableNames.constLast();
    }
    QDate OperatingDate() override { return operatingDate; }
    qint16 FiscalYear() override { return year; }
    QString OperatorName() override { return operatorName; }
    QString UnitName() override { return unit; }
    void LoadPrintSettings(const QString &key, QStringList &settings) override
    {
        settings = printSettings.value(key, {QStringLiteral("9"), QStringLiteral("False")});
    }
    void SavePrintSettings(const QString &key, const QStringList &settings) override
    {
        saved.append(settings);
        printSettings.insert(key, settings);
    }
    qint16 LanguageFactor() override { return 1; }

    // Not used by the output commands.
    void InitLedger(std::shared_ptr<Database> &, QString &, QString &, qint16 &, QString &, QDate &) override {}
    QDate PeriodDate(qint16, qint16) override { return {}; }
    QString FunctionName(QString &code) override { return code; }
    QString LookupAccountCode(QString &code, qint16, HostBool) override { return code; }
    QString CategoryUsage(QString &) override { return {}; }
};

} // namespace vcat::test
