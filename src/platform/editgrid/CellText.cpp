#include "CellText.h"

namespace vcat {

namespace {

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// A half of a surrogate pair without its other half: what a length limit leaves of a
// character outside the basic plane that did not fit. No database can store it.
bool IsLoneSurrogate(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 == text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

bool Dropped(const QString &text, qsizetype i) { return IsControl(text.at(i)) || IsLoneSurrogate(text, i); }

} // namespace

QString WithoutControlCharacters(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!Dropped(text, i))
            clean.append(text.at(i));
    }
    return clean;
}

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
    for (int i = 0; i < input.size() && i < pos; ++i) {
        if (Dropped(input, i))
            ++removedBeforeCursor;
    }
    input = WithoutControlCharacters(input);
    pos = qMax(0, pos - removedBeforeCursor);
    return Acceptable;
}

} // namespace vcat
