#pragma once

#include "EntryRules.h"

#include <QString>

#include <optional>

namespace vcat {

// A cell that held characters no cell can keep (TAB, line breaks, other control characters)
// loses them once the user changes it. The notice names what went, under the column's header;
// none when the text before held none of them.
std::optional<Refusal> RemovedCharactersNotice(const QString &column, const QString &before);

} // namespace vcat
