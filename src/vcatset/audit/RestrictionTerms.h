#pragma once

#include <QString>

namespace vcat::audit {

// The pieces of SQL that judge a voucher by a restriction (docs/audit.md), shared by every
// statement that judges one, so that the matching is written once.

// Joins an account (the ccode of accountAlias: a voucher line, or an account of the chart) to a
// restricted code of codeAlias: the account is that account or one below it. Codes joined this
// way must not be empty (an empty prefix matches every account).
QString OnRestrictedCode(const QString &codeAlias, const QString &accountAlias = QStringLiteral("a"));

// 1 when the voucher whose lines (alias a) are being grouped breaks a rule, else 0, as a term of
// that grouping: type is an expression giving the rule's type (1 to 4; any other value holds),
// matched a condition true on a line joined to one of the rule's codes. type stands twice in
// the term: a bound type is bound twice.
QString BreaksRule(const QString &type, const QString &matched);

} // namespace vcat::audit
