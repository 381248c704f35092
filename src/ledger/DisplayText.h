#pragma once

#include <QString>

namespace vcat::ledger {

// Text from a ledger (signs, names, codes, operator names) is shown as text: on a terminal a
// control character must not start a new line, move the cursor or recolour the screen.
//   backslash          \\            TAB, LF, CR   \t, \n, \r
//   other C0, DEL, C1  \xHH          line/paragraph separators, bidi marks      \uHHHH
//   (U+061C, U+200E/F, U+202A-E, U+2066-9)
// Everything else stands as it is.
// escapeBackslash false: for messages, where a name inside was quoted already (QuoteName).
QString EscapeControls(const QString &text, bool escapeBackslash = true);

// Where text holds the first character that EscapeControls escapes (the backslash aside), -1
// when none: text that comes in from a file is refused with it rather than stored raw.
qsizetype FirstControlCharacter(const QString &text);

// A name inside a one-line message: escaped as above and cut after maxChars characters
// (marked with "…"), so a hostile or careless name cannot flood the line.
QString QuoteName(const QString &name, int maxChars = 32);

} // namespace vcat::ledger
