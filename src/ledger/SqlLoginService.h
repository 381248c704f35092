#pragma once

#include "LedgerFunctionLock.h"
#include "LedgerService.h"
#include "SqlDatabase.h"
#include "TaskLockTable.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace vcat::ledger {

// Rights and run locks of one operator in one account set, over the settings database.
// Created empty (as the component's factory does), it refuses everything until Init.
class SqlLoginService final : public LoginService {
public:
    SqlLoginService() = default;
    ~SqlLoginService() override;
    SqlLoginService(const SqlLoginService &) = delete;
    SqlLoginService &operator=(const SqlLoginService &) = delete;

    // ledger: the database whose categories the functions write (the run locks are taken
    // there); null when it is the settings database itself.
    void Init(std::shared_ptr<data::SqlDatabase> settings, const QString &operatorName, const QString &ztNum,
              std::shared_ptr<data::SqlDatabase> ledger = nullptr);
    bool IsInitialised() const { return m_settings != nullptr; }

    // mode 1: the right; -1: take the run lock (held until mode 0 or until this service or
    // its process ends); 0: give it back. reserved is not used.
    HostBool TaskAccess(QString &functionCode, qint16 mode, qint16 reserved) override;
    QString LastMessage() override { return m_lastMessage; }
    // Counts the refusals the host has shown to the operator.
    void NotifyRefused() override { ++m_refusalsShown; }

    int RefusalsShown() const { return m_refusalsShown; }

    // A check that failed (the database could not answer) rather than said no: the host ends
    // on it as a failure. Cleared by the next check that gets an answer.
    struct Failure {
        int number;
        QString description;
    };
    std::optional<Failure> CheckFailure() const { return m_checkFailure; }
    bool HoldsLock(const QString &functionCode) const { return m_locks.count(functionCode) > 0; }

private:
    bool HasRight(const QString &functionCode);
    bool TakeLock(const QString &functionCode);
    bool GiveBack(const QString &functionCode);
    HostBool Refuse(const QString &message);

    std::shared_ptr<data::SqlDatabase> m_settings;
    std::shared_ptr<data::SqlDatabase> m_ledger;
    QString m_operator;
    QString m_ztNum;
    QString m_lastMessage;
    int m_refusalsShown = 0;
    std::optional<Failure> m_checkFailure;
    struct HeldLock {
        std::unique_ptr<LedgerFunctionLock> lock;
        TaskLockTable::Holder row;
    };
    std::map<QString, HeldLock> m_locks;
};

} // namespace vcat::ledger
