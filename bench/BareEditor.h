#pragma once

#include "FloorRows.h"

#include <memory>

class QDialog;

namespace vcat::bench {

// The floor of the editor: a bare dialog with a table filled from the joined select.
std::unique_ptr<QDialog> OpenBareEditor(const QSqlDatabase &db);

} // namespace vcat::bench
