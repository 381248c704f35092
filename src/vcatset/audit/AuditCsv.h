#pragma once

#include "VcatAudit.h"

#include <QByteArray>

namespace vcat::audit {

// The breaking vouchers as CSV: a header row, then period, sign, number, date, rule and
// accounts per voucher; CRLF line ends, UTF-8 behind a byte-order mark.
QByteArray RestrictionCsv(qint16 year, const RestrictionAudit &audit);

} // namespace vcat::audit
