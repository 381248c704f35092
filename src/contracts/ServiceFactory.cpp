#include "ServiceFactory.h"

#include "DataError.h"

#include <mutex>

namespace vcat {
namespace {

const QString kNotInitialised = QStringLiteral("账套服务未初始化");

// What an unregistered host gets: every operation fails clearly instead of crashing.
class UnsetLedgerService final : public LedgerService {
    [[noreturn]] static void Fail() { throw DataError(DataErrorNumber::Other, kNotInitialised); }

public:
    void InitLedger(std::shared_ptr<Database> &, QString &, QString &, qint16 &, QString &, QDate &) override { Fail(); }
    qint16 LanguageFactor() override { Fail(); }
    std::shared_ptr<Database> LedgerDatabase() override { Fail(); }
    std::shared_ptr<Workspace> LedgerWorkspace() override { Fail(); }
    std::shared_ptr<Database> ReportDatabase() override { Fail(); }
    QString ReportDatabasePath() override { Fail(); }
    QString TempTableName(QString &) override { Fail(); }
    QDate PeriodDate(qint16, qint16) override { Fail(); }
    QDate OperatingDate() override { Fail(); }
    qint16 FiscalYear() override { Fail(); }
    QString OperatorName() override { Fail(); }
    QString UnitName() override { Fail(); }
    void LoadPrintSettings(const QString &, QStringList &) override { Fail(); }
    void SavePrintSettings(const QString &, const QStringList &) override { Fail(); }
    QString FunctionName(QString &) override { Fail(); }
    QString LookupAccountCode(QString &, qint16, HostBool) override { Fail(); }
    QString CategoryUsage(QString &) override { Fail(); }
};

// Refuses everything: an operator nobody signed in has no rights.
class UnsetLoginService final : public LoginService {
public:
    HostBool TaskAccess(QString &, qint16, qint16) override { return HostFalse; }
    QString LastMessage() override { return kNotInitialised; }
    void NotifyRefused() override {}
};

std::mutex g_mutex;
LedgerServiceFactory g_ledgerFactory;
LoginServiceFactory g_loginFactory;

} // namespace

void SetLedgerServiceFactory(LedgerServiceFactory factory)
{
    std::lock_guard lock(g_mutex);
    g_ledgerFactory = std::move(factory);
}

void SetLoginServiceFactory(LoginServiceFactory factory)
{
    std::lock_guard lock(g_mutex);
    g_loginFactory = std::move(factory);
}

// The factory is copied under the lock and called outside it: a host's factory may create the
// other service, or register again, without waiting on itself.
LedgerServicePtr CreateLedgerService()
{
    LedgerServiceFactory factory;
    {
        std::lock_guard lock(g_mutex);
        factory = g_ledgerFactory;
    }
    return factory ? factory() : std::make_shared<UnsetLedgerService>();
}

LoginServicePtr CreateLoginService()
{
    LoginServiceFactory factory;
    {
        std::lock_guard lock(g_mutex);
        factory = g_loginFactory;
    }
    return factory ? factory() : std::make_shared<UnsetLoginService>();
}

} // namespace vcat
