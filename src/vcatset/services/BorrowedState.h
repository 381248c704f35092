#pragma once

#include "basVcat.h"

#include <memory>

namespace vcat {

// A read for a host without a window borrows the module state and puts back what it found, so
// a window of the component that holds it is not disturbed.
class BorrowedState {
public:
    explicit BorrowedState(const LedgerServicePtr &ledger)
        : m_ledger(basVcat::HoldsLedger() ? basVcat::gLedger() : nullptr),
          m_sign(std::move(basVcat::rsDsign())), m_signs(std::move(basVcat::rsDsigns()))
    {
        basVcat::SetLedger(ledger);
    }
    ~BorrowedState()
    {
        // The recordsets hold the ledger's connection: they go before the service.
        basVcat::rsDsign() = std::move(m_sign);
        basVcat::rsDsigns() = std::move(m_signs);
        basVcat::SetLedger(m_ledger);
    }
    BorrowedState(const BorrowedState &) = delete;
    BorrowedState &operator=(const BorrowedState &) = delete;

private:
    LedgerServicePtr m_ledger;
    std::unique_ptr<Recordset> m_sign;
    std::unique_ptr<Recordset> m_signs;
};

} // namespace vcat
