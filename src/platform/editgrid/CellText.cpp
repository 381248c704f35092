/*
 * Maps control characters of cell text to visible marks for display, and cleans typed or pasted
 * input while keeping the cursor beside the same character.
 */
#include "CellText.h"

namespace vcat {

QString VisibleControlCharacters(const QString &text)
{
    QString shown = text;
    for (QChar &c : shown) {
        const char16_t u = c.unicode();
        if (u == u'\t')
            c = QChar(u'→');
        else if (u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029)
            c = QChar(u'¶');
        else if (u < 0x20 || u == 0x7f)
            c = QChar(u'¬');
    }
    return shown;
}

QValidator::State CellTextValidator::validate(QString &input, int &pos) const
{
    int removedBeforeCursor = 0;
    // Only dropped characters before the cursor move it, judged on the text before cleaning: if
    // one of the first three characters is dropped, pos 3 becomes 2.
    for (int i = 0; i < input.size() && i < pos; ++i) {
        if (IsDroppedFromCell(input, i))
            ++removedBeforeCursor;
    }
    input = WithoutControlCharacters(input);
    pos = qMax(0, pos - removedBeforeCursor);
    // The cleaned text is always Acceptable, so the editor never rejects input; it only loses the
    // dropped characters.
    return Acceptable;
}

} // namespace vcat
