#pragma once

#include "SetupWindows.h"
#include "VcatSetFailures.h"
#include "VcatSetInterface.h"

#include <QObject>
#include <QVariantMap>

namespace vcat {

// The component's creatable class: the host opens the voucher category setup through it.
class clsVcatSet : public QObject, public _clsVcatSet, public VcatSetFailures {
    Q_OBJECT
    Q_INTERFACES(vcat::_clsVcatSet vcat::VcatSetFailures)
    Q_PROPERTY(vcat::LedgerServicePtr NewZwPub READ NewZwPub WRITE SetNewZwPub)
    Q_PROPERTY(vcat::LoginServicePtr NewLogin READ NewLogin WRITE SetNewLogin)

public:
    explicit clsVcatSet(QObject *parent = nullptr);
    // The last instance to go unloads the component: basVcat lets go of everything.
    ~clsVcatSet() override;

    LedgerServicePtr NewZwPub() override;
    void SetNewZwPub(const LedgerServicePtr &service) override;
    LoginServicePtr NewLogin() override;
    void SetNewLogin(const LoginServicePtr &service) override;

    void ShowForm(std::shared_ptr<Database> &ZwSetMdb, QString &ZwDataName, QString &ZtNum,
                  qint16 &ZtYear, QString &CzyXm, QDate &OperateDate) override;
    // ShowForm by member name: the six values under their parameter names ("ZwSetMdb" holds
    // a std::shared_ptr<vcat::Database>, "ZtYear" a qint16-compatible number); gives back
    // the six values as the call left them.
    Q_INVOKABLE QVariantMap ShowForm(const QVariantMap &values);
    Q_INVOKABLE void RefDirect() override;

    std::optional<Failure> LastFailureShown() const override;

    // The step that shows the first window; the real windows unless replaced.
    void SetWindowOpener(WindowOpener opener);

private:
    void Refuse(const QString &text, const QString &title);

    LedgerServicePtr m_newZwPub;
    LoginServicePtr m_newLogin;
    WindowOpener m_openWindow;
};

} // namespace vcat
