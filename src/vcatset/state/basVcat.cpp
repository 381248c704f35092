#include "basVcat.h"

#include "ServiceFactory.h"

namespace vcat::basVcat {
namespace {

struct State {
    LedgerServicePtr ledger;
    LoginServicePtr login;
    std::unique_ptr<Recordset> dsign;
    std::unique_ptr<Recordset> dsigns;
};

State &S()
{
    static State state;
    return state;
}

} // namespace

LedgerServicePtr gLedger()
{
    if (!S().ledger)
        S().ledger = CreateLedgerService();
    return S().ledger;
}

LoginServicePtr gLogin()
{
    if (!S().login)
        S().login = CreateLoginService();
    return S().login;
}

void SetLedger(LedgerServicePtr ledger) { S().ledger = std::move(ledger); }
void SetLogin(LoginServicePtr login) { S().login = std::move(login); }
bool HoldsLedger() { return S().ledger != nullptr; }
bool HoldsLogin() { return S().login != nullptr; }

std::unique_ptr<Recordset> &rsDsign() { return S().dsign; }
std::unique_ptr<Recordset> &rsDsigns() { return S().dsigns; }

void ReleaseEditorState() noexcept
{
    // Taken out before anything is destroyed: the module holds none of them afterwards, and the
    // recordsets go before the ledger service that owns their connection.
    LedgerServicePtr ledger = std::move(S().ledger);
    std::unique_ptr<Recordset> dsigns = std::move(S().dsigns);
    std::unique_ptr<Recordset> dsign = std::move(S().dsign);
}

void ReleasePresetState() { S().ledger.reset(); }

void ReleaseAll()
{
    ReleaseEditorState();
    S().login.reset();
}

} // namespace vcat::basVcat
