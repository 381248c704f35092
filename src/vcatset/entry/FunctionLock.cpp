#include "FunctionLock.h"

namespace vcat {

FunctionLock::FunctionLock(LoginServicePtr login, QString code)
    : m_login(std::move(login)), m_code(std::move(code))
{
}

FunctionLock::~FunctionLock()
{
    if (!m_held)
        return;
    // Only reached while another failure is on its way to the host: that one wins.
    try {
        Release();
    } catch (...) {
    }
}

void FunctionLock::Release()
{
    m_held = false;
    m_login->TaskAccess(m_code, 0, 0);
}

} // namespace vcat
