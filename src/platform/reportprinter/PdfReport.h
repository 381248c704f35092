#pragma once

#include <QPageLayout>
#include <QString>

namespace vcat {

class ReportDefinition;
struct ReportContent;

// The report on paper without any window: Qt Gui's PDF writer and painter only.

// The page of a report: its paper code and orientation, half an inch of margin each side.
QPageLayout ReportPageLayout(const ReportDefinition &report);
// The report drawn on layout's pages into the PDF file at path, written whole or not at all
// and never over one of protectedFiles (WriteOutputFile). Throws ReportError when it cannot.
void WriteReportPdf(const ReportContent &content, const QPageLayout &layout, const QString &path,
                    const QStringList &protectedFiles);
// The report of definition as a PDF file, its own page layout.
void PrintReportToFile(const ReportDefinition &report, const QString &pdfPath);

} // namespace vcat
