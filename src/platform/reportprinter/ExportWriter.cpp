/*
 * Writes exports as CSV or as a workbook made by XlsxBytes, always through WriteOutputFile; a
 * write that fails becomes a thrown ReportError.
 */
#include "ExportWriter.h"

#include "CsvText.h"
#include "OutputFile.h"
#include "ReportError.h"

#include <QFileInfo>

namespace vcat {

namespace {

constexpr double kMinColumnWidth = 4;
constexpr double kMaxColumnWidth = 60;

void Write(const QString &path, const QByteArray &bytes, const QStringList &protectedFiles)
{
    QString why;
    if (!WriteOutputFile(path, bytes, protectedFiles, why))
        throw ReportError(why);
}

} // namespace

ExportFormat FormatOfFile(const QString &path)
{
    // Only a case-insensitive "csv" ending chooses CSV; "out", "out.xls" or "out.CSV.bak" all
    // write a workbook.
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ? ExportFormat::Csv
                                                                                          : ExportFormat::Xlsx;
}

// Two characters of margin, held between 4 and 60: size 10 gives 12, size 0 gives 4, size 100
// gives 60.
double XlsxColumnWidth(int size) { return qBound(kMinColumnWidth, size + 2.0, kMaxColumnWidth); }

void WriteXlsx(const QString &path, const QList<ExportColumn> &columns, const std::vector<QStringList> &rows,
               const QStringList &protectedFiles)
{
    Write(path, XlsxBytes(path, columns, rows), protectedFiles);
}

void WriteCsv(const QString &path, const QList<ExportColumn> &columns, const std::vector<QStringList> &rows,
              const QStringList &protectedFiles)
{
    QStringList captions;
    for (const ExportColumn &column : columns)
        captions.append(column.caption);
    QByteArray out("\xEF\xBB\xBF");
    out += CsvLine(captions).toUtf8() + "\r\n";
    for (const QStringList &cells : rows) {
        // Every line has exactly one cell per column: extra cells are dropped, missing ones
        // written empty.
        QStringList line = cells.mid(0, columns.size());
        while (line.size() < columns.size())
            line.append(QString());
        out += CsvLine(line).toUtf8() + "\r\n";
    }
    Write(path, out, protectedFiles);
}

} // namespace vcat
