#pragma once

#include "VcatAudit.h"

#include <QByteArray>

namespace vcat::audit {

// The breaking vouchers as CSV: a header row, then period, sign, number, date, rule and
// accounts per voucher; CRLF line ends, UTF-8 behind a byte-order mark.
QByteArray RestrictionCsv(qint16 year, const RestrictionAudit &audit);
// Writes the bytes under a temporary name beside path and renames it over path; an existing
// file is replaced whole or left alone. False with the reason when it cannot.
bool WriteWhole(const QString &path, const QByteArray &bytes, QString &error);

} // namespace vcat::audit
