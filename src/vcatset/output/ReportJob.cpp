/*
 * Sets up a report job. ReportTable creates a one-row temporary table in the report database
 * holding the fiscal year, unit, operator and print date, and drops it on Drop or on destruction.
 * CreateTbl creates that table first, then points the printer at the report database, the head and
 * tail templates in folder, the table as head and tail source and the saved page settings. It
 * attaches the grid only when there is at least one data row.
 */
#include "ReportJob.h"

#include "DataError.h"
#include "MessageService.h"
#include "PageSettings.h"
#include "PrintTemplate.h"
#include "ReportDefinition.h"
#include "ReportGrid.h"
#include "basVcat.h"

#include <QRegularExpression>

namespace vcat {

namespace {

const QString kTablePrefix = QStringLiteral("VCAT");

// The name is spliced into DDL, so it has to be a plain identifier.
QString CheckedTableName(const QString &name)
{
    // A letter or underscore first, at most 63 characters in all; any other name is thrown as a
    // DataError and never executed.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!identifier.match(name).hasMatch())
        throw DataError(DataErrorNumber::Other, QStringLiteral("报表临时表名不合规：%1").arg(name));
    return name;
}

} // namespace

ReportTable::~ReportTable()
{
    // No exception may leave a destructor, since one thrown during stack unwinding would end the
    // program.
    try {
        Drop();
    } catch (...) {
        // A table left behind is harmless; the job's own outcome stands.
    }
}

void ReportTable::Create()
{
    LedgerServicePtr ledger = basVcat::gLedger();
    QString prefix = kTablePrefix;
    const QString name = CheckedTableName(ledger->TempTableName(prefix));
    m_db = ledger->ReportDatabase();
    // A host without a report database gets a message, not a crash.
    if (!m_db)
        throw DataError(DataErrorNumber::ConnectionLost, DataErrorText(DataErrorNumber::ConnectionLost));
    m_db->Execute(QStringLiteral("Create table %1 (a1 text,a2 text,a3 text,a4 text)").arg(name));
    // m_name is set only after the create succeeded, so a failed create leaves nothing for Drop,
    // while a failed insert still leaves the table to be dropped later.
    m_name = name;
    m_db->Execute(QStringLiteral("Insert into %1 values(?,?,?,?)").arg(name),
                  {QString::number(ledger->FiscalYear()), QStringLiteral("单位：") + ledger->UnitName(),
                   QStringLiteral("制表：") + ledger->OperatorName(),
                   QStringLiteral("打印日期：") + ledger->OperatingDate().toString(QStringLiteral("yyyy.MM.dd"))});
}

void ReportTable::Drop()
{
    if (m_name.isEmpty())
        return;
    const QString name = m_name;
    // Cleared before the drop, so a failed drop is not retried and a second Drop does nothing.
    m_name.clear();
    m_db->Execute(QStringLiteral("drop table %1").arg(name));
}

bool CreateTbl(ReportDefinition &printer, ReportGrid &grdPrint, const QString &folder, ReportTable &table,
               const NoticeSink &notices)
{
    // Created before anything else, so the table exists even when this returns false; the caller's
    // ReportTable drops it.
    table.Create();
    const PageChoice page = LoadPageChoice();
    // The template lookup uses the same GLVcat key as the page settings as its report code.
    const TemplateNames names = GetPrintTemplate(kPageSettingsKey, notices);

    printer.SetDataObject(nullptr);
    printer.SetReportMode(1);
    printer.SetDatabasePath(basVcat::gLedger()->ReportDatabasePath());
    printer.SetHeadTemplate(TemplatePath(folder, names.head));
    printer.SetTailTemplate(TemplatePath(folder, names.tail));
    printer.SetHeadTable(table.Name());
    printer.SetTailTable(table.Name());
    printer.SetOrientation(page.orientation);
    printer.SetPaperSize(page.paperSize);

    // Row 0 is the header, so at least two rows means at least one category to print.
    if (grdPrint.Rows() > 1) {
        printer.SetDataGrid(&grdPrint);
        return true;
    }
    notices(QStringLiteral("没有可打印的内容！"), MsgStyle::Information, QStringLiteral("提示信息"));
    return false;
}

} // namespace vcat
