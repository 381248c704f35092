#pragma once

#include "SqlDatabase.h"

namespace vcat::ledger {

// The demo categories 收/付/转 with their restricted accounts (1001, 1002).
void WriteDemoCategories(data::SqlDatabase &db);
// count balanced vouchers spread over the twelve periods of year, each carrying one of the
// demo categories and respecting its restriction. Runs inside the caller's transaction.
void WriteDemoVouchers(data::SqlDatabase &db, int year, int count);

} // namespace vcat::ledger
