#pragma once

#include "SqlDatabase.h"
#include "SqlLedgerService.h"

#include <QStringList>

#include <memory>

namespace vcat::test {

// An empty demo ledger (no categories) on a fresh test database, with a ledger service
// initialised on it as the host would hand it over.
struct PresetLedger {
    std::shared_ptr<data::SqlDatabase> db;
    std::shared_ptr<ledger::SqlLedgerService> service;

    static PresetLedger Open(data::Engine engine);

    // Every dsign row in the order written, as "sign|isignseq|name|itype" (itype "Null" when
    // unset): readable when a comparison fails.
    QStringList Rows() const;
    // Makes the insert of the category with isignseq 3 fail inside the engine.
    void RefuseThirdCategory() const;
};

} // namespace vcat::test
