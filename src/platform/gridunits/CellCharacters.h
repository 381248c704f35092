#pragma once

#include <QString>

namespace vcat {

// Rows travel as TAB-joined texts: a TAB, CR, LF or any other control character inside a
// cell would shift the columns at the next load. Half a surrogate pair (left by a length
// limit) goes too: storage would keep a replacement character instead. A grid cell drops
// both from whatever is typed or pasted; what comes in by other ways is held to the same.
bool IsDroppedFromCell(const QString &text, qsizetype i);
QString WithoutControlCharacters(const QString &text);
// Whether the text holds a character that a cell drops.
bool HoldsCharactersCellsDrop(const QString &text);

} // namespace vcat
