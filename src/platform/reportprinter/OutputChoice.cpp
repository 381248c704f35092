/*
 * Asks for the export file and settles the print file, both through an OutputGuard that refuses a
 * name and reports why. The export dialog checks in accept for Qt's own dialog, and the caller
 * loops for native ones, reopening on the refused name. The print dialog is reopened in the same
 * way until its PDF file is accepted or the user cancels.
 */
#include "OutputChoice.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace vcat {

namespace {

// What the export writes: CSV under .csv, a workbook under any other name.
QStringList ExportKinds() { return {QStringLiteral("xlsx"), QStringLiteral("csv")}; }

// Qt's own save dialog checks the name before it asks whether to replace the file: a refused
// name never gets that far, and the dialog stays open.
class ExportDialog : public QFileDialog {
public:
    // The guard is held by reference, so it must outlive the dialog, as the caller's does in
    // AskExportFile.
    ExportDialog(QWidget *owner, const OutputGuard &guard) : QFileDialog(owner, QStringLiteral("导出")), m_guard(guard)
    {
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        // Returning without calling the base keeps the dialog open; the guard has already told the
        // user why.
        if (!files.isEmpty() && !m_guard.Accepts(files.constFirst(), ExportKinds()))
            return;
        QFileDialog::accept();
    }

private:
    const OutputGuard &m_guard;
};

} // namespace

QString ExportFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString AskExportFile(QWidget *owner, const OutputGuard &guard, const QString &name)
{
    const QString xlsx = QStringLiteral("Excel 工作簿 (*.xlsx)");
    const QString csv = QStringLiteral("CSV 文件，UTF-8 (*.csv)");
    ExportDialog dialog(owner, guard);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({xlsx, csv});
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.setDirectory(ExportFolder());
    if (!name.isEmpty())
        dialog.selectFile(name + QStringLiteral(".xlsx"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, csv, name](const QString &filter) {
        const QString suffix = filter == csv ? QStringLiteral("csv") : QStringLiteral("xlsx");
        dialog.setDefaultSuffix(suffix);
        // The proposed name follows the type while the user has not typed another.
        const QStringList typed = dialog.selectedFiles();
        // Only a name whose base is still the proposed one is changed: "Report.xlsx" becomes
        // "Report.csv", a typed "Other.xlsx" stays.
        if (!name.isEmpty() && typed.size() == 1 && QFileInfo(typed.constFirst()).completeBaseName() == name)
            dialog.selectFile(name + QLatin1Char('.') + suffix);
    });
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().constFirst();
        // A native dialog may close without this accept check, so the choice is checked again and
        // the dialog reopened on it.
        if (guard.Accepts(chosen, ExportKinds()))
            return chosen;
        dialog.selectFile(chosen);
    }
}

bool PrintsToFile(QPrinter &printer)
{
    const QPaintEngine *engine = printer.paintEngine();
    // A preview draws with another paint engine, so a PDF format with a file name alone does not
    // count.
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() && engine
           && engine->type() == QPaintEngine::Pdf;
}

bool SettlePrintFile(QPrinter &printer, QWidget *owner, const OutputGuard &guard)
{
    while (PrintsToFile(printer) && !guard.Accepts(printer.outputFileName(), {QStringLiteral("pdf")})) {
        QPrintDialog dialog(&printer, owner);
        dialog.setWindowTitle(QStringLiteral("打印"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return true;
}

} // namespace vcat
