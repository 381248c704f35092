#include "ExportWriter.h"

#include "CsvText.h"
#include "ReportError.h"
#include "XlsxLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vcat {

namespace {

constexpr double kMinColumnWidth = 4;
constexpr double kMaxColumnWidth = 60;

[[noreturn]] void Unwritten(const QString &path, const QString &why)
{
    throw ReportError(QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), why));
}

// A name beside path that nobody else holds; the caller renames or removes it.
QString TemporaryBeside(const QString &path)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX.part"));
    file.setAutoRemove(false);
    if (!file.open())
        Unwritten(path, file.errorString());
    return file.fileName();
}

} // namespace

ExportFormat FormatOfFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0 ? ExportFormat::Csv
                                                                                          : ExportFormat::Xlsx;
}

double XlsxColumnWidth(int size) { return qBound(kMinColumnWidth, size + 2.0, kMaxColumnWidth); }

void WriteXlsx(const QString &path, const QList<ExportColumn> &columns, const std::vector<QStringList> &rows)
{
    QString why;
    const XlsxFunctions *xlsx = Xlsx(&why);
    if (!xlsx)
        Unwritten(path, why);
    const QString temporary = TemporaryBeside(path);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    lxw_workbook *workbook = xlsx->workbookNew(temporaryName.constData());
    if (!workbook) {
        QFile::remove(temporary);
        Unwritten(path, QStringLiteral("无法创建工作簿"));
    }
    lxw_worksheet *sheet = xlsx->addWorksheet(workbook, nullptr);
    lxw_format *captionFormat = xlsx->addFormat(workbook);
    xlsx->setBold(captionFormat);
    for (int c = 0; c < columns.size(); ++c) {
        xlsx->setColumn(sheet, lxw_col_t(c), lxw_col_t(c), XlsxColumnWidth(columns.at(c).size), nullptr);
        xlsx->writeString(sheet, 0, lxw_col_t(c), columns.at(c).caption.toUtf8().constData(), captionFormat);
    }
    QByteArray cell;
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows[r];
        for (int c = 0; c < columns.size() && c < cells.size(); ++c) {
            if (cells.at(c).isEmpty())
                continue;
            cell = cells.at(c).toUtf8();
            xlsx->writeString(sheet, lxw_row_t(r + 1), lxw_col_t(c), cell.constData(), nullptr);
        }
    }
    const lxw_error closed = xlsx->close(workbook);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(temporary);
        Unwritten(path, QString::fromUtf8(xlsx->errorText(closed)));
    }
    if (std::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        Unwritten(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
}

void WriteCsv(const QString &path, const QList<ExportColumn> &columns, const std::vector<QStringList> &rows)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Unwritten(path, file.errorString());
    QStringList captions;
    for (const ExportColumn &column : columns)
        captions.append(column.caption);
    QByteArray out("\xEF\xBB\xBF");
    out += CsvLine(captions).toUtf8() + "\r\n";
    for (const QStringList &cells : rows) {
        QStringList line = cells.mid(0, columns.size());
        while (line.size() < columns.size())
            line.append(QString());
        out += CsvLine(line).toUtf8() + "\r\n";
    }
    file.write(out);
    if (!file.commit())
        Unwritten(path, file.errorString());
}

} // namespace vcat
