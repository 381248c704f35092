#pragma once

#include "VcatAudit.h"

#include <QStringList>

namespace vcat::audit {

// Texts of types come from the text table, so gLedger must be set while these run.

// "2026-03": the fiscal year and the period.
QString PeriodText(qint16 year, int period);
// The rule a category's vouchers are held to: "贷方必有 1001,1002"; "无限制" for Null, 0 and any
// other number; "借方必有（未设限制科目）" for a restricted type without accounts.
QString RuleText(const AuditCategory &category);
// "17-19, 41"
QString RangesText(const QList<std::pair<qint64, qint64>> &ranges);

// The fields of one line per breaking voucher (period, sign, number, date, rule, accounts),
// then of one per category ("类别", sign, name, rule, "检查 n", "违反 m").
QList<QStringList> RestrictionRows(qint16 year, const RestrictionAudit &audit);
// "付 2026-03: 缺 17-19, 41; 重号 23"
QStringList NumberingLines(qint16 year, const QList<NumberingFinding> &findings);

} // namespace vcat::audit
