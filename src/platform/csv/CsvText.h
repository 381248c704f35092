#pragma once

#include <QString>
#include <QStringList>

namespace vcat {

// One CSV cell. A text that a spreadsheet would take for a formula (it starts with =, +, -, @,
// TAB or CR) gets a leading apostrophe, so opening the file never runs anything a ledger holds;
// a cell with a comma, a quote or a line break is quoted, its quotes doubled.
QString CsvField(const QString &text);
// One CSV line of such cells, without its line end.
QString CsvLine(const QStringList &cells);

} // namespace vcat
