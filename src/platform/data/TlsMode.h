#pragma once

#include <QString>

namespace vcat::data {

// PostgreSQL's sslmode values, weakest first: disable, allow, prefer, require, verify-ca,
// verify-full. -1 for anything else (an empty text included).
int TlsModeRank(const QString &mode);
bool IsTlsMode(const QString &mode);
// The stronger of two modes; an empty or unknown one counts for nothing.
QString StrongerTlsMode(const QString &a, const QString &b);
// What the client library takes when a connection names no mode: PGSSLMODE, else "prefer".
QString DefaultTlsMode();

} // namespace vcat::data
