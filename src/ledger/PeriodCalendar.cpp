/*
 * Holds the fiscal year's period bounds and checks a voucher date against them. It first checks
 * that the period exists, then that the date lies within the whole year, then within that period,
 * so the message names the widest problem.
 */
#include "PeriodCalendar.h"

#include "LedgerService.h"

namespace vcat::ledger {

namespace {

QString DateText(const QDate &date) { return date.toString(Qt::ISODate); }

} // namespace

PeriodCalendar::PeriodCalendar(qint16 year, QList<std::pair<QDate, QDate>> periods)
    : m_year(year), m_periods(std::move(periods))
{
    // Invalid pairs are skipped, so m_first and m_last span only the periods present; with none,
    // both stay invalid.
    for (const auto &[first, last] : m_periods) {
        if (!first.isValid() || !last.isValid())
            continue;
        if (!m_first.isValid() || first < m_first)
            m_first = first;
        if (!m_last.isValid() || last > m_last)
            m_last = last;
    }
}

PeriodCalendar PeriodCalendar::Of(LedgerService &ledger)
{
    QList<std::pair<QDate, QDate>> periods;
    // The service's periods 0 to 11, each as begin (0) and end (1), are stored so that
    // DateProblem's period 1 is index 0.
    for (qint16 p = 0; p < 12; ++p)
        periods.append({ledger.PeriodDate(p, 0), ledger.PeriodDate(p, 1)});
    return PeriodCalendar(ledger.FiscalYear(), std::move(periods));
}

QString PeriodCalendar::DateProblem(int period, const QDate &date) const
{
    // A period outside the list or with an invalid pair is refused first; past this check, m_first
    // and m_last are valid.
    if (period < 1 || period > m_periods.size() || !m_periods[period - 1].first.isValid()
        || !m_periods[period - 1].second.isValid())
        return QStringLiteral("本账套 %1 年度没有第 %2 期").arg(m_year).arg(period);
    if (date < m_first || date > m_last)
        return QStringLiteral("日期 %1 不在本账套 %2 年度（%3 至 %4）")
            .arg(DateText(date))
            .arg(m_year)
            .arg(DateText(m_first), DateText(m_last));
    const auto &[first, last] = m_periods[period - 1];
    if (date < first || date > last)
        return QStringLiteral("日期 %1 不在第 %2 期（%3 至 %4）").arg(DateText(date)).arg(period).arg(DateText(first), DateText(last));
    return {};
}

} // namespace vcat::ledger
