#pragma once

#include <QByteArray>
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

// Both go through WriteOutputFile (OutputFile.h): never to one of protectedFiles, standard
// output and devices directly, any other file whole or not at all. Throw ReportError when the
// file cannot be written.
// Excel: one sheet, captions in bold on the first row, every cell as text, column widths
// following the sizes. CSV: UTF-8 with a byte-order mark, CRLF, cells as CsvField makes them
// (quoted where needed, never read as a formula).
void WriteXlsx(const QString &path, const QList<ExportColumn> &columns, const std::vector<QStringList> &rows,
               const QStringList &protectedFiles = {});
void WriteCsv(const QString &path, const QList<ExportColumn> &columns, const std::vector<QStringList> &rows,
              const QStringList &protectedFiles = {});

// The workbook's bytes, made in memory (no file of its own anywhere). A cell longer than
// Excel keeps (kXlsxCellLimit UTF-16 units) is never cut or left out: ReportError names its
// row by the row's first cell, its column by the caption, and the limit. path only names the
// file in messages.
inline constexpr int kXlsxCellLimit = 32767;
QByteArray XlsxBytes(const QString &path, const QList<ExportColumn> &columns, const std::vector<QStringList> &rows);

// The Excel column width (characters) for a column of the given size.
double XlsxColumnWidth(int size);

} // namespace vcat
