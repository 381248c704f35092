#pragma once

#include "ExportWriter.h"
#include "OutputGuard.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace vcat {

class ReportGrid;
struct ReportContent;

// What the report print control holds between its operations, and the operations that need
// no window: the settings written before each job, the report's content read from them, the
// export's columns and its run to a named file. ReportMode 1: the body comes from DataGrid,
// the head and tail fields from the first row of HeadTable and TailTable in the SQLite file
// DatabasePath. Template files are .rep files (docs/report-templates.md); paper codes are those
// of PaperCodes.h.
class ReportDefinition {
public:
    virtual ~ReportDefinition();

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
    void SetDataGrid(ReportGrid *grid) { m_dataGrid = grid; }
    ReportGrid *DataGrid() const { return m_dataGrid; }

    // index -1: a definition of size columns begins; 0..size-1: one column's caption, kind and
    // size; -2: runs the export of DataGrid's rows below its header row. The run asks where
    // to save (ChooseExportFile) unless SetExportTarget named a file.
    void DefineExport(qint32 index, const QString &caption, qint32 kind, qint32 size);

    // Files no output of the control may write (the ledger's databases, OutputTarget.h). A
    // choice of one of them in a dialog is told to refused; a file named by the caller fails
    // with ReportError.
    void SetProtectedFiles(const QStringList &files, std::function<void(const QString &)> refused = {})
    {
        m_guard = OutputGuard{files, std::move(refused)};
    }
    const OutputGuard &Guard() const { return m_guard; }

    // The next export run writes here, in that format, instead of asking; cleared by that run.
    void SetExportTarget(const QString &path, ExportFormat format)
    {
        m_exportTarget = path;
        m_exportFormat = format;
    }

    // Templates, head and tail fields and the body, read before any page is drawn. Failures
    // are ReportError (or the DataError of a failed read).
    ReportContent ReadContent() const;

protected:
    // Where an export goes when no target was named: empty for nowhere. Without a window
    // there is nobody to ask.
    virtual QString ChooseExportFile() { return {}; }

private:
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
    ReportGrid *m_dataGrid = nullptr;
    QList<ExportColumn> m_exportColumns;
    QString m_exportTarget;
    ExportFormat m_exportFormat = ExportFormat::Xlsx;
    OutputGuard m_guard;
};

} // namespace vcat
