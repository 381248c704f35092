/*
 * The host's entry object for voucher-category setup. ShowForm passes the host's ledger values to
 * the shared ledger and opens the first window. RefDirect installs this object's ledger and login
 * services and asks login for the function's right and then its run lock. It opens the window only
 * when both are granted, and holds the lock until the window closes. Instances are counted, so the
 * shared basVcat state is released when the last one is destroyed.
 */
#include "clsVcatSet.h"

#include "Failure.h"
#include "FunctionLockGuard.h"
#include "OpenSetup.h"
#include "QtMessageService.h"
#include "ServiceFactory.h"
#include "ShownFailures.h"
#include "basVcat.h"

namespace vcat {
namespace {

const QString kFunctionCode = QStringLiteral("AS026");
const QString kNetworkTitle = QStringLiteral("网络信息");
const QString kNoticeTitle = QStringLiteral("提示信息");

// The registered names let a host ask for the property types by name.
const bool kTypesRegistered = [] {
    qRegisterMetaType<LedgerServicePtr>("vcat::LedgerServicePtr");
    qRegisterMetaType<LoginServicePtr>("vcat::LoginServicePtr");
    qRegisterMetaType<std::shared_ptr<Database>>("std::shared_ptr<vcat::Database>");
    return true;
}();

// Count of live clsVcatSet objects; the destructor that brings it to zero releases basVcat state.
int g_instances = 0;

// The function's name for a refusal. A ledger service that was never handed over cannot give
// it; the refusal then names the function by its caption.
QString FunctionName()
{
    QString code = kFunctionCode;
    QString name;
    // If the guarded ledger call fails or yields an empty name, the refusal names the function by
    // its caption.
    if (!Guarded([&] { name = basVcat::gLedger()->FunctionName(code); }, {}) || name.isEmpty())
        return QStringLiteral("凭证类别");
    return name;
}

} // namespace

// Opens the real windows by default; SetWindowOpener can replace this opener.
clsVcatSet::clsVcatSet(QObject *parent) : QObject(parent), m_openWindow(&OpenEntryWindow)
{
    Q_UNUSED(kTypesRegistered);
    ++g_instances;
    InstallProductMessages();
}

clsVcatSet::~clsVcatSet()
{
    if (--g_instances == 0)
        basVcat::ReleaseAll();
}

LedgerServicePtr clsVcatSet::NewZwPub()
{
    // Created on first use unless the host supplied one through SetNewZwPub.
    if (!m_newZwPub)
        m_newZwPub = CreateLedgerService();
    return m_newZwPub;
}

void clsVcatSet::SetNewZwPub(const LedgerServicePtr &service) { m_newZwPub = service; }

LoginServicePtr clsVcatSet::NewLogin()
{
    if (!m_newLogin)
        m_newLogin = CreateLoginService();
    return m_newLogin;
}

void clsVcatSet::SetNewLogin(const LoginServicePtr &service) { m_newLogin = service; }

void clsVcatSet::ShowForm(std::shared_ptr<Database> &ZwSetMdb, QString &ZwDataName,
                          QString &ZtNum, qint16 &ZtYear, QString &CzyXm, QDate &OperateDate)
{
    // Forgets failures shown by earlier calls before this call starts.
    basVcat::ForgetFailuresShown();
    basVcat::gLedger()->InitLedger(ZwSetMdb, ZwDataName, ZtNum, ZtYear, CzyXm, OperateDate);
    OpenSetup(m_openWindow);
}

QVariantMap clsVcatSet::ShowForm(const QVariantMap &values)
{
    auto db = values.value(QStringLiteral("ZwSetMdb")).value<std::shared_ptr<Database>>();
    QString dataName = values.value(QStringLiteral("ZwDataName")).toString();
    QString ztNum = values.value(QStringLiteral("ZtNum")).toString();
    // An absent key reads as 0, and the year is narrowed to qint16.
    auto year = static_cast<qint16>(values.value(QStringLiteral("ZtYear")).toInt());
    QString operatorName = values.value(QStringLiteral("CzyXm")).toString();
    QDate operateDate = values.value(QStringLiteral("OperateDate")).toDate();
    ShowForm(db, dataName, ztNum, year, operatorName, operateDate);
    // Returns the values as ShowForm left them, since its reference parameters may have been
    // changed.
    return {{QStringLiteral("ZwSetMdb"), QVariant::fromValue(db)},
            {QStringLiteral("ZwDataName"), dataName},
            {QStringLiteral("ZtNum"), ztNum},
            {QStringLiteral("ZtYear"), QVariant::fromValue(year)},
            {QStringLiteral("CzyXm"), operatorName},
            {QStringLiteral("OperateDate"), operateDate}};
}

void clsVcatSet::RefDirect()
{
    basVcat::ForgetFailuresShown();
    basVcat::SetLedger(NewZwPub());
    basVcat::SetLogin(NewLogin());
    const LoginServicePtr login = basVcat::gLogin();

    QString code = kFunctionCode;
    // Mode 1 asks whether the operator may run the function; mode -1 then takes its run lock,
    // which the guard later gives back with mode 0.
    if (!FromHost(login->TaskAccess(code, 1, 0))) {
        Refuse(QStringLiteral("您没有执行[%1]功能的权限！").arg(FunctionName()), kNetworkTitle);
        return;
    }
    if (!FromHost(login->TaskAccess(code, -1, 0))) {
        // A non-empty LastMessage from login explains why the lock was refused and is shown under
        // the notice title.
        const QString last = login->LastMessage();
        if (!last.isEmpty())
            Refuse(last, kNoticeTitle);
        else
            Refuse(QStringLiteral("[%1]功能暂时不能执行！").arg(FunctionName()), kNetworkTitle);
        return;
    }

    // Constructed only after both checks pass; if OpenSetup throws, the guard's destructor gives
    // the lock back.
    FunctionLockGuard lock(login, kFunctionCode);
    OpenSetup(m_openWindow);
    // Released explicitly so that a failure while giving the lock back reaches the host.
    lock.Release();
}

std::optional<Failure> clsVcatSet::LastFailureShown() const { return basVcat::LastFailureShown(); }

void clsVcatSet::SetWindowOpener(WindowOpener opener) { m_openWindow = std::move(opener); }

void clsVcatSet::Refuse(const QString &text, const QString &title)
{
    MsgBox(text, MsgStyle::Critical, title);
    // Login is notified of each refusal after the message has been shown.
    basVcat::gLogin()->NotifyRefused();
}

} // namespace vcat
