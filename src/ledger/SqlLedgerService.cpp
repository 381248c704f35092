/*
 * Implements the ledger service over SQL databases. InitLedger resolves the settings database,
 * reads the account set's row for the year, and opens or reuses the ledger. Only after that does
 * it store the context fields and make the report store. Every other method first calls Ledger(),
 * which throws until InitLedger has succeeded, so the fields and the report store are read only
 * after initialisation. Chart, voucher and period queries go to the ledger; print settings and
 * function names go to the settings database.
 */
#include "SqlLedgerService.h"

#include "DatabaseFile.h"
#include "LedgerSchema.h"
#include "PrintSettingsStore.h"
#include "RecognisedOpen.h"
#include "SettingsQueries.h"

namespace vcat::ledger {

namespace {

// A caller-given db is used as it stands. Otherwise the trimmed dataName is opened and stored back
// into db, so the caller keeps the connection.
std::shared_ptr<data::SqlDatabase> SettingsFrom(std::shared_ptr<Database> &db, const QString &dataName)
{
    if (db) {
        auto settings = std::dynamic_pointer_cast<data::SqlDatabase>(db);
        if (!settings)
            throw DataError(DataErrorNumber::Other, QStringLiteral("账套设置数据库不是本系统能读的数据库"));
        return settings;
    }
    if (dataName.trimmed().isEmpty())
        throw DataError(DataErrorNumber::ConnectionLost, QStringLiteral("没有给出账套设置数据库"));
    auto settings = OpenRecognised(dataName.trimmed(), IsSettingsDatabase, QStringLiteral("不是账套设置数据库"));
    db = settings;
    return settings;
}

} // namespace

void SqlLedgerService::InitLedger(std::shared_ptr<Database> &db, QString &dataName, QString &ztNum,
                                  qint16 &year, QString &operatorName, QDate &operateDate)
{
    auto settings = SettingsFrom(db, dataName);
    // A db handed in by the caller was never tested, so it is tested here; one opened above is
    // tested again.
    if (!IsSettingsDatabase(*settings))
        throw DataError(DataErrorNumber::NotFound,
                        QStringLiteral("%1 不是账套设置数据库").arg(settings->DisplayUrl()));
    auto rs = settings->OpenRecordset(
        QStringLiteral("SELECT cUnitName, cLedgerUrl FROM sys_accountset WHERE cZtNum = ? AND iYear = ?"),
        dbOpenSnapshot, {ztNum, year});
    if (rs->Eof())
        throw DataError(DataErrorNumber::NotFound, QStringLiteral("账套[%1]没有%2年度").arg(ztNum).arg(year));
    const QString unitName = rs->Fields(QStringLiteral("cUnitName")).Value.toString();
    const QString ledgerUrl = rs->Fields(QStringLiteral("cLedgerUrl")).Value.toString().trimmed();
    rs->Close();
    // The recordset is released before the ledger is opened, which for an empty address is this
    // same connection.
    rs.reset();

    // A ledger reached by its own address is recognised as it is opened.
    auto ledger = ledgerUrl.isEmpty() ? settings : OpenRecognised(ledgerUrl, IsLedger, QStringLiteral("不是账套数据库"));
    // With no address, the settings database must carry the ledger tables itself; with an address,
    // OpenRecognised has already checked the ledger.
    if (ledgerUrl.isEmpty() && !IsLedger(*ledger))
        throw DataError(DataErrorNumber::NotFound, QStringLiteral("%1 不是账套数据库").arg(ledger->DisplayUrl()));

    // Fields are set only after every check has passed, so a failed InitLedger leaves an earlier
    // context's fields as they were.
    m_settings = settings;
    m_ledger = ledger;
    m_dataName = dataName;
    m_ztNum = ztNum;
    m_year = year;
    m_operator = operatorName;
    m_operateDate = operateDate.isValid() ? operateDate : QDate::currentDate();
    m_unitName = unitName;
    // emplace replaces any earlier store, so a new operator gets its own report file.
    m_reports.emplace(m_reportDirectory, m_operator);
}

void SqlLedgerService::SetReportDirectory(const QString &directory)
{
    m_reportDirectory = directory;
    // Only a store that already exists is rebuilt; before InitLedger the directory is just kept
    // for later.
    if (m_reports)
        m_reports.emplace(m_reportDirectory, m_operator);
}

std::shared_ptr<data::SqlDatabase> SqlLedgerService::Ledger()
{
    if (!m_ledger)
        throw DataError(DataErrorNumber::Other, QStringLiteral("账套服务未初始化: 请先调用 InitLedger"));
    return m_ledger;
}

ReportStore &SqlLedgerService::Reports()
{
    // Called for its throw. m_reports is set by the same InitLedger that sets m_ledger, so past
    // this check it holds a value.
    Ledger();
    return *m_reports;
}

std::shared_ptr<Database> SqlLedgerService::ReportDatabase()
{
    return Reports().Database();
}

QString SqlLedgerService::ReportDatabasePath()
{
    return Reports().Path();
}

QString SqlLedgerService::TempTableName(QString &prefix)
{
    return Reports().TempTableName(prefix);
}

QDate SqlLedgerService::PeriodDate(qint16 period, qint16 which)
{
    auto ledger = Ledger();
    // period counts from 0 while GL_period counts from 1: period 0 reads iperiod 1, and period 11
    // reads iperiod 12.
    if (period < 0 || period > 11)
        return {};
    // which 1 asks for the period's end; any other value gives its beginning.
    const QString sql = which == 1
        ? QStringLiteral("SELECT dend FROM GL_period WHERE iyear = ? AND iperiod = ?")
        : QStringLiteral("SELECT dbegin FROM GL_period WHERE iyear = ? AND iperiod = ?");
    return ledger->QueryValue(sql, {m_year, period + 1}).toDate();
}

QDate SqlLedgerService::OperatingDate()
{
    Ledger();
    return m_operateDate;
}

qint16 SqlLedgerService::FiscalYear()
{
    Ledger();
    return m_year;
}

QString SqlLedgerService::ChangeTime()
{
    const auto ledger = Ledger();
    // Other engines fall back to the base service's time.
    if (ledger->engine() != data::Engine::Postgres)
        return LedgerService::ChangeTime();
    return ledger->QueryValue(QStringLiteral("SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')")).toString();
}

QString SqlLedgerService::OperatorName()
{
    Ledger();
    return m_operator;
}

QString SqlLedgerService::UnitName()
{
    Ledger();
    return m_unitName;
}

void SqlLedgerService::LoadPrintSettings(const QString &key, QStringList &settings)
{
    Ledger();
    settings = PrintSettingsStore::Load(*m_settings, m_operator, key);
}

void SqlLedgerService::SavePrintSettings(const QString &key, const QStringList &settings)
{
    Ledger();
    PrintSettingsStore::Save(*m_settings, m_operator, key, settings);
}

QString SqlLedgerService::FunctionName(QString &code)
{
    Ledger();
    return FunctionDisplayName(*m_settings, code);
}

QString SqlLedgerService::LookupAccountCode(QString &code, qint16 mode, HostBool exact)
{
    auto ledger = Ledger();
    // The leaf filter is added to whichever query runs; any mode but 1 adds nothing.
    const QString leafOnly = mode == 1 ? QStringLiteral(" AND bleaf = 1") : QString();
    if (FromHost(exact)) {
        // An empty code is never looked up and gives an empty result.
        if (code.isEmpty())
            return {};
        return ledger->QueryValue(QStringLiteral("SELECT ccode FROM GL_chart WHERE ccode = ?") + leafOnly, {code})
            .toString();
    }
    // For example, " ab01 " becomes "AB01", matches a chart code stored as "ab01", and that stored
    // code is returned.
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return {};
    return ledger
        ->QueryValue(QStringLiteral("SELECT ccode FROM GL_chart WHERE UPPER(ccode) = ?") + leafOnly,
                     {wanted.toUpper()})
        .toString();
}

QString SqlLedgerService::CategoryUsage(QString &sign)
{
    // One voucher line is enough to know; counting them would read every line of the category.
    const QVariant any = Ledger()->QueryValue(QStringLiteral("SELECT 1 FROM GL_accvouch WHERE csign = ? LIMIT 1"), {sign});
    // Any use gives the fixed message; no use gives an empty string.
    if (any.isNull())
        return {};
    return QStringLiteral("已有凭证使用此凭证类别，");
}

QList<ChartEntry> SqlLedgerService::ChartOfAccounts()
{
    auto rs = Ledger()->OpenRecordset(
        QStringLiteral("SELECT ccode, cname, igrade, bleaf FROM GL_chart ORDER BY ccode"), dbOpenSnapshot);
    QList<ChartEntry> chart;
    for (; !rs->Eof(); rs->MoveNext()) {
        // bleaf is read as an integer, any nonzero value meaning a leaf.
        chart.append({rs->Fields(QStringLiteral("ccode")).Value.toString(),
                      rs->Fields(QStringLiteral("cname")).Value.toString(),
                      qint16(rs->Fields(QStringLiteral("igrade")).Value.toInt()),
                      rs->Fields(QStringLiteral("bleaf")).Value.toInt() != 0});
    }
    rs->Close();
    return chart;
}

QStringList SqlLedgerService::DatabaseFiles()
{
    QStringList files;
    // When the ledger lives in the settings database, both yield one file, which is listed once;
    // an empty file name is left out.
    for (const auto &db : {m_settings, m_ledger}) {
        const QString file = db ? SqliteFileOf(*db) : QString();
        if (!file.isEmpty() && !files.contains(file))
            files.append(file);
    }
    // The report path is listed even when its file has not been opened or created yet.
    if (m_reports)
        files.append(m_reports->Path());
    return files;
}

} // namespace vcat::ledger
