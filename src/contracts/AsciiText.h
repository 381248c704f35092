#pragma once

#include <QString>
#include <QStringView>

// Checks of names and statement text by ASCII classes. They run on every statement, so they
// are plain scans rather than regular expressions, and a trailing line break is never taken for
// the end of a name.
namespace vcat::ascii {

inline bool IsLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
inline bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
inline bool IsWordChar(QChar c) { return IsLetter(c) || IsDigit(c) || c == u'_'; }
inline bool IsSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// minLength to maxLength characters, each a letter, digit, underscore or one of extra.
inline bool IsWord(QStringView text, qsizetype minLength, qsizetype maxLength, QStringView extra = {})
{
    if (text.size() < minLength || text.size() > maxLength)
        return false;
    for (QChar c : text)
        if (!IsWordChar(c) && !extra.contains(c))
            return false;
    return true;
}

// Every run of ASCII white space as one space; other spaces (an ideographic one) are kept.
inline QString CollapsedSpace(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool inSpace = false;
    for (QChar c : text) {
        if (IsSpace(c)) {
            if (!inSpace)
                out.append(u' ');
            inSpace = true;
        } else {
            out.append(c);
            inSpace = false;
        }
    }
    return out;
}

} // namespace vcat::ascii
