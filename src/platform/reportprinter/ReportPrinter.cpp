#include "ReportPrinter.h"

#include "PageSetupDialog.h"
#include "PaperCodes.h"
#include "PdfReport.h"
#include "ReportContent.h"
#include "ReportRenderer.h"

#include <QApplication>
#include <QPrintDialog>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrinter>

#include <cmath>
#include <exception>
#include <utility>

namespace vcat {

namespace {

constexpr qint32 kLandscapeCode = 65536;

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

void ReportPrinter::Output(const ReportContent &content, QPrinter &printer)
{
    if (PrintsToFile(printer)) {
        WriteReportPdf(content, printer.pageLayout(), printer.outputFileName(), Guard().protectedFiles);
        emit Written(printer.outputFileName(), WrittenBy::Print);
    } else {
        RenderReport(content, printer);
    }
}

void ReportPrinter::ExportRan()
{
    const QString chosen = std::exchange(m_exportChosen, QString());
    if (!chosen.isEmpty())
        emit Written(chosen, WrittenBy::Export);
}

void ReportPrinter::PrintReport()
{
    const ReportContent content = ReadContent();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPageLayout(*this));
    QPrintDialog dialog(&printer, OwnerWindow());
    dialog.setWindowTitle(QStringLiteral("打印"));
    if (dialog.exec() != QDialog::Accepted || !SettlePrintFile(printer, OwnerWindow(), Guard()))
        return;
    Output(content, printer);
}

namespace {

// Qt's own size for the preview is a few hundred pixels: on a desktop scaled to 200 % the page
// in it cannot be read. It opens over most of the owner's screen, the page as wide as it fits.
void FitPreviewToScreen(QPrintPreviewDialog &preview)
{
    QWidget *owner = preview.parentWidget();
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The title bar the window manager adds is not known before the window shows: room for it.
    constexpr int TitleRoom = 40;
    const QSize size(area.width() * 9 / 10, area.height() * 9 / 10 - TitleRoom);
    preview.resize(size);
    // move() places the frame: centred with its title bar.
    preview.move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height() - TitleRoom) / 2);
    if (auto *widget = preview.findChild<QPrintPreviewWidget *>())
        widget->fitToWidth();
}

} // namespace

void ReportPrinter::PreviewReport()
{
    const ReportContent content = ReadContent();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPageLayout(*this));
    QPrintPreviewDialog preview(&printer, OwnerWindow());
    preview.setWindowTitle(QStringLiteral("打印预览"));
    FitPreviewToScreen(preview);
    // The preview's own print button prints through here too; a failure waits until the
    // preview has closed, so that nothing crosses its event loop.
    std::exception_ptr failure;
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        try {
            if (!PrintsToFile(*target))
                RenderReport(content, *target);
            else if (SettlePrintFile(*target, &preview, Guard()))
                Output(content, *target);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    preview.exec();
    if (failure)
        std::rethrow_exception(failure);
}

void ReportPrinter::PrintToFile(const QString &pdfPath) { PrintReportToFile(*this, pdfPath); }

qint32 ReportPrinter::PageSetup(qint32 &first, qint32 &second, QString &text)
{
    Q_UNUSED(first)
    Q_UNUSED(second)
    Q_UNUSED(text)
    // Only what the page settings keep: the paper and its orientation.
    const double saved = PaperSize();
    const int code = saved > 0 && saved < kFirstUnsavedPaperCode ? int(std::lround(saved)) : 0;
    PageSetupDialog dialog(code, Orientation() == 1, OwnerWindow());
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return (dialog.Landscape() ? kLandscapeCode : 0) + dialog.PaperCode();
}

QString ReportPrinter::ChooseExportFile()
{
    m_exportChosen = AskExportFile(OwnerWindow(), Guard(), m_exportName);
    return m_exportChosen;
}

} // namespace vcat
