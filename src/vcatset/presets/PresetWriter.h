#pragma once

#include <QList>

namespace vcat {

class LedgerService;
struct PresetCategory;

// Writes the categories of a scheme into the ledger's dsign, in their order, as one
// transaction, each with its history entry: a failure (DataError) leaves dsign as it was, so
// the preset dialog is offered again next time. An empty list touches nothing.
void WritePresetCategories(const QList<PresetCategory> &categories, LedgerService &ledger);

} // namespace vcat
