/*
 * Opens a ledger for one operator in a fixed order: the settings database, but only once its
 * tables are recognised; then the operator and the account set are checked and a year is chosen.
 * After that the ledger service is initialised on the settings database. The login service then
 * gets the ledger database that the service resolved, for its run locks. LedgerFileOf only parses
 * a URL and opens nothing.
 */
#include "LedgerSession.h"

#include "ConnectionUrl.h"
#include "DataError.h"
#include "DisplayText.h"
#include "LedgerSchema.h"
#include "RecognisedOpen.h"
#include "ServerPassword.h"
#include "SettingsQueries.h"

namespace vcat::ledger {

namespace {

[[noreturn]] void NotALedger(const data::SqlDatabase &db)
{
    throw DataError(DataErrorNumber::NotFound, QStringLiteral("%1 不是账套数据库").arg(db.DisplayUrl()));
}

// Picks the operate date's year when the account set has a row for it, else the set's latest year.
// For example, with rows for 2023 and 2024 and a date of 2025-03-01, there is no 2025 row, so 2024
// is chosen. With no rows, MAX is null and toInt gives 0.
qint16 ChooseYear(data::SqlDatabase &settings, const QString &ztNum, const QDate &operateDate)
{
    if (operateDate.isValid()
        && !settings.QueryValue(QStringLiteral("SELECT 1 FROM sys_accountset WHERE cZtNum = ? AND iYear = ?"),
                                {ztNum, operateDate.year()})
                .isNull())
        return qint16(operateDate.year());
    return qint16(settings.QueryValue(QStringLiteral("SELECT MAX(iYear) FROM sys_accountset WHERE cZtNum = ?"),
                                      {ztNum})
                      .toInt());
}

} // namespace

LedgerSession OpenSession(const QString &url, const QString &operatorName, const QDate &operateDate,
                          const QString &ztNum)
{
    LedgerSession session;
    // The operator chose this address: its server may have their password. An address read
    // from the ledger afterwards (cLedgerUrl) is not named and gets none.
    data::NameServer(url);
    session.settings = OpenRecognised(url, IsSettingsDatabase, QStringLiteral("不是账套数据库"));
    auto &settings = *session.settings;
    if (!OperatorExists(settings, operatorName))
        throw DataError(DataErrorNumber::Other, QStringLiteral("操作员[%1]不存在").arg(QuoteName(operatorName)));
    // An empty ztNum means the lowest-numbered account set; an empty sys_accountset leaves zt
    // empty, and the database is refused as no ledger.
    QString zt = ztNum;
    if (zt.isEmpty())
        zt = settings.QueryValue(QStringLiteral("SELECT MIN(cZtNum) FROM sys_accountset")).toString();
    if (zt.isEmpty())
        NotALedger(settings);
    qint16 year = ChooseYear(settings, zt, operateDate);
    QString dataName = url;
    QString op = operatorName;
    QDate date = operateDate.isValid() ? operateDate : QDate::currentDate();

    session.ledger = std::make_shared<SqlLedgerService>();
    std::shared_ptr<Database> db = session.settings;
    // The ledger service starts from the settings database with url as its data name; where the
    // categories actually live is what LedgerDatabase reports afterwards.
    session.ledger->InitLedger(db, dataName, zt, year, op, date);
    session.login = std::make_shared<SqlLoginService>();
    // The run locks go on the database whose categories are written, however it was reached.
    session.login->Init(session.settings, operatorName, zt,
                        std::dynamic_pointer_cast<data::SqlDatabase>(session.ledger->LedgerDatabase()));
    return session;
}

std::optional<QString> LedgerFileOf(const QString &url)
{
    data::ConnectionUrl where;
    // A URL that does not parse gives nullopt rather than an error, and so does any engine but
    // SQLite.
    try {
        where = data::ConnectionUrl::Parse(url);
    } catch (const DataError &) {
        return std::nullopt;
    }
    if (where.engine != data::Engine::Sqlite)
        return std::nullopt;
    return where.path;
}

} // namespace vcat::ledger
