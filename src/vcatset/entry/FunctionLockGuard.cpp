#include "FunctionLockGuard.h"

namespace vcat {

FunctionLockGuard::FunctionLockGuard(LoginServicePtr login, QString code)
    : m_login(std::move(login)), m_code(std::move(code))
{
}

FunctionLockGuard::~FunctionLockGuard()
{
    if (!m_held)
        return;
    // Only reached while another failure is on its way to the host: that one wins.
    try {
        Release();
    } catch (...) {
    }
}

void FunctionLockGuard::Release()
{
    m_held = false;
    m_login->TaskAccess(m_code, 0, 0);
}

} // namespace vcat
