/*
 * Reads what a rendering needs from the settings and runs exports through a sequence of
 * DefineExport calls. A call with -1 sizes the column list, each index then fills one column, and
 * -2 runs the export. The list starts empty, so a column index before any -1 call throws.
 */
#include "ReportDefinition.h"

#include "ReportContent.h"
#include "ReportError.h"
#include "ReportFields.h"
#include "ReportGrid.h"

namespace vcat {

namespace {

constexpr qint32 kBeginDefinition = -1;
constexpr qint32 kRunExport = -2;

} // namespace

ReportDefinition::~ReportDefinition() = default;

ReportContent ReportDefinition::ReadContent() const
{
    if (!m_dataGrid)
        throw ReportError(QStringLiteral("报表没有数据表格"));
    ReportContent content;
    content.head = LoadReportTemplate(m_headTemplate);
    // When tail and head name the same template or table, the head's result is copied instead of
    // read again.
    content.tail = m_tailTemplate == m_headTemplate ? content.head : LoadReportTemplate(m_tailTemplate);
    content.headFields = ReadReportFields(m_databasePath, m_headTable);
    content.tailFields = m_tailTable == m_headTable ? content.headFields
                                                     : ReadReportFields(m_databasePath, m_tailTable);
    content.body = ReportBody::FromGrid(*m_dataGrid);
    return content;
}

void ReportDefinition::DefineExport(qint32 index, const QString &caption, qint32 kind, qint32 size)
{
    if (index == kBeginDefinition) {
        // Starting a definition discards earlier columns; a negative size gives an empty list.
        m_exportColumns = QList<ExportColumn>(qMax(0, size));
    } else if (index == kRunExport) {
        RunExport();
    } else if (index >= 0 && index < m_exportColumns.size()) {
        m_exportColumns[index] = ExportColumn{caption, kind, size};
    } else {
        // Any other index, including those below -2, throws.
        throw ReportError(QStringLiteral("导出列号 %1 不在定义的 %2 列之内").arg(index).arg(m_exportColumns.size()));
    }
}

void ReportDefinition::RunExport()
{
    if (!m_dataGrid)
        throw ReportError(QStringLiteral("导出没有数据表格"));
    // The named target is cleared before use, so it serves one run only, even if the write then
    // throws.
    QString target = m_exportTarget;
    ExportFormat format = m_exportFormat;
    m_exportTarget.clear();
    // Without a named target, the chosen file's name decides the format. An empty choice writes
    // nothing: it comes when there is no window or the dialog is cancelled.
    if (target.isEmpty()) {
        target = ChooseExportFile();
        format = FormatOfFile(target);
    }
    if (target.isEmpty())
        return;
    std::vector<QStringList> rows;
    rows.reserve(m_dataGrid->Rows());
    // Row 0 is the header and is skipped, so a grid of 0 or 1 rows exports no rows.
    for (int r = 1; r < m_dataGrid->Rows(); ++r)
        rows.push_back(m_dataGrid->RowCells(r));
    if (format == ExportFormat::Csv)
        WriteCsv(target, m_exportColumns, rows, m_guard.protectedFiles);
    else
        WriteXlsx(target, m_exportColumns, rows, m_guard.protectedFiles);
}

} // namespace vcat
