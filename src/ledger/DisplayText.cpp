#include "DisplayText.h"

#include <QList>

#include <algorithm>

namespace vcat::ledger {

namespace {

// Characters that reorder or break a terminal line without being controls in Unicode's sense:
// line and paragraph separators and every bidirectional mark, embedding, override and isolate.
bool IsLayoutControl(char16_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString Hex(char16_t c, int width) { return QStringLiteral("%1").arg(uint(c), width, 16, QLatin1Char('0')); }

bool NeedsEscape(char16_t c, bool escapeBackslash)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || IsLayoutControl(c) || (escapeBackslash && c == u'\\');
}

} // namespace

QString EscapeControls(const QString &text, bool escapeBackslash)
{
    // Most texts hold nothing to escape: they are handed back as they are, without a copy.
    if (std::none_of(text.cbegin(), text.cend(), [escapeBackslash](QChar ch) { return NeedsEscape(ch.unicode(), escapeBackslash); }))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'\\':
            out += escapeBackslash ? QLatin1String("\\\\") : QLatin1String("\\");
            continue;
        case u'\t': out += QLatin1String("\\t"); continue;
        case u'\n': out += QLatin1String("\\n"); continue;
        case u'\r': out += QLatin1String("\\r"); continue;
        default: break;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            out += QLatin1String("\\x") + Hex(c, 2);
        else if (IsLayoutControl(c))
            out += QLatin1String("\\u") + Hex(c, 4);
        else
            out += ch;
    }
    return out;
}

qsizetype FirstControlCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (NeedsEscape(text.at(i).unicode(), false))
            return i;
    }
    return -1;
}

QString QuoteName(const QString &name, int maxChars)
{
    // Cut by characters, not UTF-16 units: a surrogate pair is never split.
    const QList<uint> points = name.toUcs4();
    if (points.size() <= maxChars)
        return EscapeControls(name);
    return EscapeControls(QString::fromUcs4(points.constData(), maxChars)) + QStringLiteral("…");
}

} // namespace vcat::ledger
