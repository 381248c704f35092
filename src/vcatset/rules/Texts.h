#pragma once

#include <QString>

namespace vcat {

// Text n of the numbered text table: the entry n * LanguageFactor, the factor asked anew from
// gLedger on every call.
QString LoadText(qint16 id);

} // namespace vcat
