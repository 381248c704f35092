#pragma once

#include "TaskLockTable.h"

namespace vcat::ledger {

// Whether the program that wrote a holder row still runs. Only a row written on this machine
// can be told: its process is alive, not a zombie, and started before the row was written
// (a process number used again later is not the holder).
enum class HolderState { Running, Gone, Elsewhere };
HolderState StateOf(const TaskLockTable::Holder &holder);

} // namespace vcat::ledger
