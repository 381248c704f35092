/*
 * Builds a report's page layout from its paper code and orientation, and renders report content
 * into a PDF held in memory. The finished bytes then go to WriteOutputFile, so a render that
 * throws never reaches the file.
 */
#include "PdfReport.h"

#include "OutputFile.h"
#include "PaperCodes.h"
#include "ReportContent.h"
#include "ReportDefinition.h"
#include "ReportError.h"
#include "ReportRenderer.h"

#include <QBuffer>
#include <QPdfWriter>

namespace vcat {

namespace {

const QMarginsF kMargins(12.7, 12.7, 12.7, 12.7); // millimetres: half an inch each side

} // namespace

QPageLayout ReportPageLayout(const ReportDefinition &report)
{
    // Only 1 means landscape; 0 and any other value give portrait.
    const auto orientation = report.Orientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The paper code is kept as a double and int() truncates it, so 9.7 becomes 9, A4.
    return QPageLayout(PageSizeForCode(int(report.PaperSize())), orientation, kMargins, QPageLayout::Millimeter);
}

void WriteReportPdf(const ReportContent &content, const QPageLayout &layout, const QString &path,
                    const QStringList &protectedFiles)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The writer's scope ends before pdf.data() is read, so everything it produced is in the
        // buffer by then.
        QPdfWriter writer(&pdf);
        writer.setCreator(QStringLiteral("凭证类别设置"));
        writer.setPageLayout(layout);
        RenderReport(content, writer);
    }
    QString why;
    // WriteOutputFile fills why when it refuses or fails, and that text becomes the ReportError.
    if (!WriteOutputFile(path, pdf.data(), protectedFiles, why))
        throw ReportError(why);
}

void PrintReportToFile(const ReportDefinition &report, const QString &pdfPath)
{
    WriteReportPdf(report.ReadContent(), ReportPageLayout(report), pdfPath, report.Guard().protectedFiles);
}

} // namespace vcat
