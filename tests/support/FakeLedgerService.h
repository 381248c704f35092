#pragma once

#include "DataError.h"
#include "LedgerService.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <deque>

namespace vcat::test {

// A ledger service for the rules: a language factor that can change between two reads,
// accounts from a set, category usage from a map, and a record of what was asked. The ledger
// database and workspace are whatever the test hands in.
class FakeLedgerService final : public LedgerService {
public:
    struct Lookup {
        QString code;
        qint16 mode;
        HostBool exact;
    };

    // Read in turn by LanguageFactor(); the last one stays once the others are used up.
    std::deque<qint16> factors{1};
    int factorReads = 0;
    QSet<QString> accounts;
    // Codes the ledger answers in another form (another case, say): asked code -> answer.
    QHash<QString, QString> rewrites;
    QList<Lookup> lookups;
    QHash<QString, QString> usage;
    QStringList usageAsked;
    std::shared_ptr<Database> database;
    std::shared_ptr<Workspace> workspace;
    QList<ChartEntry> chart;
    QString operatorName = QStringLiteral("张会计");
    // When set, every account lookup fails with this error number.
    int lookupFailure = 0;

    qint16 LanguageFactor() override
    {
        ++factorReads;
        const qint16 factor = factors.front();
        if (factors.size() > 1)
            factors.pop_front();
        return factor;
    }
    QString LookupAccountCode(QString &code, qint16 mode, HostBool exact) override
    {
        lookups.append({code, mode, exact});
        if (lookupFailure != 0)
            throw DataError(lookupFailure, QStringLiteral("数据库连接已断开"));
        if (rewrites.contains(code))
            return rewrites.value(code);
        return accounts.contains(code) ? code : QString();
    }
    QString CategoryUsage(QString &sign) override
    {
        usageAsked.append(sign);
        return usage.value(sign);
    }
    QList<ChartEntry> ChartOfAccounts() override { return chart; }
    QString OperatorName() override { return operatorName; }
    std::shared_ptr<Database> LedgerDatabase() override { return database; }
    std::shared_ptr<Workspace> LedgerWorkspace() override { return workspace; }

    // Not used by the rules.
    void InitLedger(std::shared_ptr<Database> &, QString &, QString &, qint16 &, QString &, QDate &) override {}
    std::shared_ptr<Database> ReportDatabase() override { return nullptr; }
    QString ReportDatabasePath() override { return {}; }
    QString TempTableName(QString &prefix) override { return prefix; }
    QDate PeriodDate(qint16, qint16) override { return {}; }
    QDate OperatingDate() override { return {}; }
    qint16 FiscalYear() override { return 0; }
    QString UnitName() override { return {}; }
    void LoadPrintSettings(const QString &, QStringList &) override {}
    void SavePrintSettings(const QString &, const QStringList &) override {}
    QString FunctionName(QString &code) override { return code; }
};

} // namespace vcat::test
