#pragma once

#include "OutputChoice.h"
#include "ReportDefinition.h"

#include <QObject>
#include <QString>

class QPrinter;
class QWidget;

namespace vcat {

struct ReportContent;

// The report print control: the settings and windowless operations of ReportDefinition, and
// the dialogs of printing, preview, page setup and the export's save dialog. Failures are
// ReportError (or the DataError of a failed read) and reach the caller before any dialog opens.
class ReportPrinter : public QObject, public ReportDefinition {
    Q_OBJECT
public:
    explicit ReportPrinter(QObject *parent = nullptr);
    ~ReportPrinter() override;

    // The standard print dialog, then the report on the printer chosen there.
    void PrintReport();
    // A modal print preview (zoom, pages, print) owned by the window of SetOwnerWindow.
    void PreviewReport();
    // handle: a window's winId(); an unknown handle leaves the preview without owner.
    void SetOwnerWindow(qintptr handle);
    // The page-setup dialog, opened on Orientation and PaperSize. Gives -1 when cancelled,
    // else orientation * 65536 + paper code. The two integers and the text are kept for
    // callers that pass them and are left unchanged.
    qint32 PageSetup(qint32 &first, qint32 &second, QString &text);

    // Not part of the control's dialogs: for callers without a display.
    // The report as a PDF file, written whole or not at all (WriteOutputFile).
    void PrintToFile(const QString &pdfPath);

    // The owner of the dialogs: the window of SetOwnerWindow, else the active window.
    QWidget *OwnerWindow() const;

    enum class WrittenBy { Print, Export };

    // The name (without ending) that the export's save dialog proposes.
    void SetExportName(const QString &name) { m_exportName = name; }
    // After an export ran: the file chosen in its dialog was written whole (a failure throws
    // before this), so Written tells it; nothing when the dialog was cancelled.
    void ExportRan();

signals:
    // A file chosen in a dialog was written whole: the export's, or the print's PDF.
    void Written(const QString &path, vcat::ReportPrinter::WrittenBy by);

protected:
    // The export's save dialog; a choice of a protected file keeps it open.
    QString ChooseExportFile() override;

private:
    // On the printer, or, when it prints to a PDF file, that file through WriteOutputFile.
    void Output(const ReportContent &content, QPrinter &printer);

    qintptr m_owner = 0;
    QString m_exportName;
    QString m_exportChosen;   // by the last export's dialog
};

} // namespace vcat
