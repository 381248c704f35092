#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

namespace vcat {
class LedgerService;
}

namespace vcat::ledger {

// The ledger's accounting calendar as a booking checks dates against it: the fiscal year and the
// first and last day of each of its periods (GL_period, through the ledger service as
// audit --period reads it). A voucher dated outside its period would be counted in one period's
// figures and shown under another's dates.
class PeriodCalendar {
public:
    // periods: period 1 first; an invalid pair is a period the calendar lacks.
    PeriodCalendar(qint16 year, QList<std::pair<QDate, QDate>> periods);
    static PeriodCalendar Of(LedgerService &ledger);

    // Why a voucher of period (1-12) cannot be dated date; empty when it can.
    QString DateProblem(int period, const QDate &date) const;

private:
    qint16 m_year = 0;
    QList<std::pair<QDate, QDate>> m_periods;
    QDate m_first; // of the year: the first period's first day
    QDate m_last;  // the last period's last day
};

} // namespace vcat::ledger
