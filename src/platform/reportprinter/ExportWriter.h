#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace vcat {

// One exported column: its caption, kind (10 text) and size (the longest value it takes).
struct ExportColumn {
    QString caption;
    int kind = 10;
    int size = 0;
};

// The kinds of file an export writes, chosen by the file's ending: ".csv" is CSV, anything
// else Excel.
enum class ExportFormat { Xlsx, Csv };
ExportFormat FormatOfFile(const QString &path);

// Both write to a temporary name beside path and rename it at the end, so path holds either
// the whole export or what it held before. Throw ReportError when the file cannot be written.
// Excel: one sheet, captions in bold on the first row, every cell as text, column widths
// following the sizes. CSV: UTF-8 with a byte-order mark, CRLF, cells as CsvField makes them
// (quoted where needed, never read as a formula).
void WriteXlsx(const QString &path, const QList<ExportColumn> &columns, const std::vector<QStringList> &rows);
void WriteCsv(const QString &path, const QList<ExportColumn> &columns, const std::vector<QStringList> &rows);

// The Excel column width (characters) for a column of the given size.
double XlsxColumnWidth(int size);

} // namespace vcat
