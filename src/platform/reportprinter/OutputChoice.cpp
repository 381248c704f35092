#include "OutputChoice.h"

#include <QFileDialog>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrinter>

namespace vcat {

namespace {

// Qt's own save dialog checks the name before it asks whether to replace the file: a refused
// name never gets that far, and the dialog stays open.
class ExportDialog : public QFileDialog {
public:
    ExportDialog(QWidget *owner, const OutputGuard &guard) : QFileDialog(owner, QStringLiteral("导出")), m_guard(guard)
    {
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !m_guard.Accepts(files.constFirst()))
            return;
        QFileDialog::accept();
    }

private:
    const OutputGuard &m_guard;
};

} // namespace

QString AskExportFile(QWidget *owner, const OutputGuard &guard)
{
    const QString xlsx = QStringLiteral("Excel 工作簿 (*.xlsx)");
    const QString csv = QStringLiteral("CSV 文件，UTF-8 (*.csv)");
    ExportDialog dialog(owner, guard);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({xlsx, csv});
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, csv](const QString &filter) {
        dialog.setDefaultSuffix(filter == csv ? QStringLiteral("csv") : QStringLiteral("xlsx"));
    });
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().constFirst();
        if (guard.Accepts(chosen))
            return chosen;
        dialog.selectFile(chosen);
    }
}

bool PrintsToFile(QPrinter &printer)
{
    const QPaintEngine *engine = printer.paintEngine();
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() && engine
           && engine->type() == QPaintEngine::Pdf;
}

bool SettlePrintFile(QPrinter &printer, QWidget *owner, const OutputGuard &guard)
{
    while (PrintsToFile(printer) && !guard.Accepts(printer.outputFileName())) {
        QPrintDialog dialog(&printer, owner);
        dialog.setWindowTitle(QStringLiteral("打印"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return true;
}

} // namespace vcat
