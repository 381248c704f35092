#pragma once

#include "Database.h"
#include "LedgerService.h"

#include <QDate>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

namespace vcat {

// The interface of clsVcatSet as a host sees it. It is dual: a host calls it through this
// table of operations (qobject_cast<vcat::_clsVcatSet *> on the created object) or by member
// name through the object's meta-object (properties NewZwPub and NewLogin, invokable
// RefDirect and ShowForm). By name, ShowForm takes one QVariantMap holding the six values under
// their parameter names (ZwSetMdb as std::shared_ptr<vcat::Database>) and returns them as the
// call left them. Failures (DataError, std::exception) reach the caller.
class _clsVcatSet {
public:
    virtual ~_clsVcatSet() = default;

    // Reading an empty one creates a fresh, uninitialised service and keeps it.
    virtual LedgerServicePtr NewZwPub() = 0;
    virtual void SetNewZwPub(const LedgerServicePtr &service) = 0;
    virtual LoginServicePtr NewLogin() = 0;
    virtual void SetNewLogin(const LoginServicePtr &service) = 0;

    // All six in and out; ZwSetMdb comes back as InitLedger left it.
    virtual void ShowForm(std::shared_ptr<Database> &ZwSetMdb, QString &ZwDataName,
                          QString &ZtNum, qint16 &ZtYear, QString &CzyXm,
                          QDate &OperateDate) = 0;
    // Rights check and function lock on "AS026", then the setup.
    virtual void RefDirect() = 0;
};

} // namespace vcat

#define VcatSetInterface_iid "vcatset.clsVcatSet/1.0"
Q_DECLARE_INTERFACE(vcat::_clsVcatSet, VcatSetInterface_iid)

// Carried in QVariant by the property system and by ShowForm's by-name form.
Q_DECLARE_METATYPE(vcat::LedgerServicePtr)
Q_DECLARE_METATYPE(vcat::LoginServicePtr)
Q_DECLARE_METATYPE(std::shared_ptr<vcat::Database>)
