#include "ReportPrinter.h"

#include "OutputFile.h"
#include "PaperCodes.h"
#include "PrintGrid.h"
#include "ReportContent.h"
#include "ReportError.h"
#include "ReportFields.h"
#include "ReportRenderer.h"

#include <QApplication>
#include <QBuffer>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <exception>

namespace vcat {

namespace {

constexpr qint32 kLandscapeCode = 65536;
constexpr qint32 kBeginDefinition = -1;
constexpr qint32 kRunExport = -2;
const QMarginsF kMargins(12.7, 12.7, 12.7, 12.7); // millimetres: half an inch each side

} // namespace

ReportPrinter::ReportPrinter(QObject *parent) : QObject(parent) {}

ReportPrinter::~ReportPrinter() = default;

QWidget *ReportPrinter::OwnerWindow() const
{
    if (m_owner != 0) {
        if (QWidget *owner = QWidget::find(WId(m_owner)))
            return owner;
    }
    return QApplication::activeWindow();
}

void ReportPrinter::SetOwnerWindow(qintptr handle) { m_owner = handle; }

QPageLayout ReportPrinter::PageLayout() const
{
    const auto orientation = m_orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(PageSizeForCode(int(m_paperSize)), orientation, kMargins, QPageLayout::Millimeter);
}

ReportContent ReportPrinter::ReadContent() const
{
    if (!m_dataGrid)
        throw ReportError(QStringLiteral("报表没有数据表格"));
    ReportContent content;
    content.head = LoadReportTemplate(m_headTemplate);
    content.tail = m_tailTemplate == m_headTemplate ? content.head : LoadReportTemplate(m_tailTemplate);
    content.headFields = ReadReportFields(m_databasePath, m_headTable);
    content.tailFields = m_tailTable == m_headTable ? content.headFields
                                                     : ReadReportFields(m_databasePath, m_tailTable);
    content.body = ReportBody::FromGrid(*m_dataGrid);
    return content;
}

void ReportPrinter::WritePdf(const ReportContent &content, const QPageLayout &layout, const QString &path) const
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setCreator(QStringLiteral("凭证类别设置"));
        writer.setPageLayout(layout);
        RenderReport(content, writer);
    }
    QString why;
    if (!WriteOutputFile(path, pdf.data(), m_guard.protectedFiles, why))
        throw ReportError(why);
}

void ReportPrinter::Output(const ReportContent &content, QPrinter &printer) const
{
    if (PrintsToFile(printer))
        WritePdf(content, printer.pageLayout(), printer.outputFileName());
    else
        RenderReport(content, printer);
}

void ReportPrinter::PrintReport()
{
    const ReportContent content = ReadContent();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageLayout());
    QPrintDialog dialog(&printer, OwnerWindow());
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() != QDialog::Accepted || !SettlePrintFile(printer, OwnerWindow(), m_guard))
        return;
    Output(content, printer);
}

void ReportPrinter::PreviewReport()
{
    const ReportContent content = ReadContent();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageLayout());
    QPrintPreviewDialog preview(&printer, OwnerWindow());
    preview.setWindowTitle(QStringLiteral("打印预览"));
    // The preview's own print button prints through here too; a failure waits until the
    // preview has closed, so that nothing crosses its event loop.
    std::exception_ptr failure;
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        try {
            if (!PrintsToFile(*target))
                RenderReport(content, *target);
            else if (SettlePrintFile(*target, &preview, m_guard))
                Output(content, *target);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    preview.exec();
    if (failure)
        std::rethrow_exception(failure);
}

void ReportPrinter::PrintToFile(const QString &pdfPath)
{
    WritePdf(ReadContent(), PageLayout(), pdfPath);
}

qint32 ReportPrinter::PageSetup(qint32 &first, qint32 &second, QString &text)
{
    Q_UNUSED(first)
    Q_UNUSED(second)
    Q_UNUSED(text)
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageLayout());
    QPageSetupDialog dialog(&printer, OwnerWindow());
    dialog.setWindowTitle(QStringLiteral("页面设置"));
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    const QPageLayout layout = printer.pageLayout();
    const qint32 orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    return orientation * kLandscapeCode + CodeForPageSize(layout.pageSize());
}

void ReportPrinter::DefineExport(qint32 index, const QString &caption, qint32 kind, qint32 size)
{
    if (index == kBeginDefinition) {
        m_exportColumns = QList<ExportColumn>(qMax(0, size));
    } else if (index == kRunExport) {
        RunExport();
    } else if (index >= 0 && index < m_exportColumns.size()) {
        m_exportColumns[index] = ExportColumn{caption, kind, size};
    } else {
        throw ReportError(QStringLiteral("导出列号 %1 不在定义的 %2 列之内").arg(index).arg(m_exportColumns.size()));
    }
}

void ReportPrinter::RunExport()
{
    if (!m_dataGrid)
        throw ReportError(QStringLiteral("导出没有数据表格"));
    QString target = m_exportTarget;
    ExportFormat format = m_exportFormat;
    m_exportTarget.clear();
    if (target.isEmpty()) {
        target = AskExportFile(OwnerWindow(), m_guard);
        format = FormatOfFile(target);
    }
    if (target.isEmpty())
        return;
    std::vector<QStringList> rows;
    rows.reserve(m_dataGrid->Rows());
    for (int r = 1; r < m_dataGrid->Rows(); ++r)
        rows.push_back(m_dataGrid->RowCells(r));
    if (format == ExportFormat::Csv)
        WriteCsv(target, m_exportColumns, rows, m_guard.protectedFiles);
    else
        WriteXlsx(target, m_exportColumns, rows, m_guard.protectedFiles);
}

} // namespace vcat
