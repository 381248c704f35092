#pragma once

#include <QString>

namespace vcat {

// Text n of the numbered text table: the entry n * LanguageFactor, the factor asked anew from
// gLedger on every call. The table (resource :/vcat/texts/vcat_texts_2052.txt) carries ids 1
// to 50 for the factor 1; an entry it does not hold, a product outside 16 bits included, gives
// the empty text.
QString LoadText(qint16 id);

} // namespace vcat
