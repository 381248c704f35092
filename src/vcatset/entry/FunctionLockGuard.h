#pragma once

#include "LedgerService.h"

#include <QString>

namespace vcat {

// Holds a function's run lock taken with TaskAccess(code, -1, 0) and gives it back with
// mode 0 exactly once: by Release() on the normal path, or by the destructor when a failure
// ends the call early, so a failing window never leaves the function locked for everybody.
class FunctionLockGuard {
public:
    FunctionLockGuard(LoginServicePtr login, QString code);
    ~FunctionLockGuard();

    // Gives the lock back; a failure here reaches the caller.
    void Release();

    FunctionLockGuard(const FunctionLockGuard &) = delete;
    FunctionLockGuard &operator=(const FunctionLockGuard &) = delete;

private:
    LoginServicePtr m_login;
    QString m_code;
    bool m_held = true;
};

} // namespace vcat
