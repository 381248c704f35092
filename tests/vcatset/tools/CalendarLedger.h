#pragma once

#include "LedgerService.h"

#include <QDate>
#include <QList>
#include <QPair>

#include <functional>
#include <stdexcept>

namespace vcat::test {

// A ledger service whose calendar is a function of (period, which), recording every question.
class CalendarLedger final : public LedgerService {
public:
    std::function<QDate(qint16 period, qint16 which)> calendar;
    QList<QPair<qint16, qint16>> asked;
    // Served when there is no base.
    QDate operatingDate;

    QDate PeriodDate(qint16 period, qint16 which) override
    {
        asked.append({period, which});
        return calendar ? calendar(period, which) : QDate();
    }

    // Everything else goes to base, for a window that needs more of a ledger than its calendar.
    LedgerServicePtr base;

    void InitLedger(std::shared_ptr<Database> &db, QString &dataName, QString &ztNum, qint16 &year,
                    QString &operatorName, QDate &operateDate) override
    {
        Base().InitLedger(db, dataName, ztNum, year, operatorName, operateDate);
    }
    qint16 LanguageFactor() override { return base ? base->LanguageFactor() : 1; }
    std::shared_ptr<Database> LedgerDatabase() override { return Base().LedgerDatabase(); }
    std::shared_ptr<Workspace> LedgerWorkspace() override { return Base().LedgerWorkspace(); }
    std::shared_ptr<Database> ReportDatabase() override { return Base().ReportDatabase(); }
    QString ReportDatabasePath() override { return Base().ReportDatabasePath(); }
    QString TempTableName(QString &prefix) override { return Base().TempTableName(prefix); }
    QDate OperatingDate() override { return base ? base->OperatingDate() : operatingDate; }
    qint16 FiscalYear() override { return Base().FiscalYear(); }
    QString OperatorName() override { return Base().OperatorName(); }
    QString UnitName() override { return Base().UnitName(); }
    void LoadPrintSettings(const QString &key, QStringList &settings) override { Base().LoadPrintSettings(key, settings); }
    void SavePrintSettings(const QString &key, const QStringList &settings) override
    {
        Base().SavePrintSettings(key, settings);
    }
    QString FunctionName(QString &code) override { return Base().FunctionName(code); }
    QString LookupAccountCode(QString &code, qint16 mode, HostBool exact) override
    {
        return Base().LookupAccountCode(code, mode, exact);
    }
    QString CategoryUsage(QString &sign) override { return Base().CategoryUsage(sign); }

private:
    LedgerService &Base()
    {
        if (!base)
            throw std::logic_error("CalendarLedger: only the calendar is served");
        return *base;
    }
};

// Natural months of year y: period p runs from the 1st to the last day of month p + 1.
inline std::function<QDate(qint16, qint16)> MonthsOf(int year)
{
    return [year](qint16 period, qint16 which) {
        const QDate first(year, period + 1, 1);
        return which == 0 ? first : first.addMonths(1).addDays(-1);
    };
}

} // namespace vcat::test
