#pragma once

#include "ExportWriter.h"
#include "OutputChoice.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QPageLayout;
class QPrinter;
class QWidget;

namespace vcat {

class PrintGrid;
struct ReportContent;

// The report print control. Its settings are written before each job; a job reads them all
// when it runs. ReportMode 1: the body comes from DataGrid, the head and tail fields from the
// first row of HeadTable and TailTable in the SQLite file DatabasePath. Template files are .rep
// files (docs/report-templates.md); paper codes are those of PaperCodes.h.
class ReportPrinter : public QObject {
    Q_OBJECT
public:
    explicit ReportPrinter(QObject *parent = nullptr);
    ~ReportPrinter() override;

    // Settings.
    void SetDataObject(QObject *object) { m_dataObject = object; }
    QObject *DataObject() const { return m_dataObject; }
    void SetReportMode(qint32 mode) { m_reportMode = mode; }
    qint32 ReportMode() const { return m_reportMode; }
    void SetDatabasePath(const QString &path) { m_databasePath = path; }
    QString DatabasePath() const { return m_databasePath; }
    void SetHeadTemplate(const QString &path) { m_headTemplate = path; }
    QString HeadTemplate() const { return m_headTemplate; }
    void SetTailTemplate(const QString &path) { m_tailTemplate = path; }
    QString TailTemplate() const { return m_tailTemplate; }
    void SetHeadTable(const QString &table) { m_headTable = table; }
    QString HeadTable() const { return m_headTable; }
    void SetTailTable(const QString &table) { m_tailTable = table; }
    QString TailTable() const { return m_tailTable; }
    // 0 portrait, 1 landscape.
    void SetOrientation(qint16 orientation) { m_orientation = orientation; }
    qint16 Orientation() const { return m_orientation; }
    void SetPaperSize(double code) { m_paperSize = code; }
    double PaperSize() const { return m_paperSize; }
    void SetDataGrid(PrintGrid *grid) { m_dataGrid = grid; }
    PrintGrid *DataGrid() const { return m_dataGrid; }

    // Operations. Failures are ReportError (or the DataError of a failed read) and reach the
    // caller before any dialog opens.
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
    // index -1: a definition of size columns begins; 0..size-1: one column's caption, kind and
    // size; -2: runs the export of DataGrid's rows below its header row. The run asks where
    // to save (Excel or CSV) unless SetExportTarget named a file.
    void DefineExport(qint32 index, const QString &caption, qint32 kind, qint32 size);

    // Files no output of the control may write (the ledger's databases, OutputTarget.h). A
    // choice of one of them in the export's or the print dialog is told to refused and the
    // dialog stays or opens again; PrintToFile and SetExportTarget fail with ReportError.
    void SetProtectedFiles(const QStringList &files, std::function<void(const QString &)> refused = {})
    {
        m_guard = OutputGuard{files, std::move(refused)};
    }

    // Not part of the control's dialogs: for callers without a display.
    // The report as a PDF file, written whole or not at all (WriteOutputFile).
    void PrintToFile(const QString &pdfPath);
    // The next export run writes here, in that format, instead of asking; cleared by that run.
    void SetExportTarget(const QString &path, ExportFormat format)
    {
        m_exportTarget = path;
        m_exportFormat = format;
    }

    // The owner of the dialogs: the window of SetOwnerWindow, else the active window.
    QWidget *OwnerWindow() const;

private:
    ReportContent ReadContent() const;
    QPageLayout PageLayout() const;
    // On the printer, or, when it prints to a PDF file, that file through WriteOutputFile.
    void Output(const ReportContent &content, QPrinter &printer) const;
    void WritePdf(const ReportContent &content, const QPageLayout &layout, const QString &path) const;
    void RunExport();

    QPointer<QObject> m_dataObject;
    qint32 m_reportMode = 0;
    QString m_databasePath;
    QString m_headTemplate;
    QString m_tailTemplate;
    QString m_headTable;
    QString m_tailTable;
    qint16 m_orientation = 0;
    double m_paperSize = 0;
    QPointer<PrintGrid> m_dataGrid;
    qintptr m_owner = 0;
    QList<ExportColumn> m_exportColumns;
    QString m_exportTarget;
    ExportFormat m_exportFormat = ExportFormat::Xlsx;
    OutputGuard m_guard;
};

} // namespace vcat
