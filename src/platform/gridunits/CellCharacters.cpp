/*
 * Removes from cell text each control character (below 0x20, or 0x7f) and each surrogate half
 * without its partner; the filter and the check share one per-index test, so they always agree on
 * what goes.
 */
#include "CellCharacters.h"

namespace vcat {

namespace {

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// Judged by the neighbours of index i: a high half at the end of the text, or a low half at index
// 0, has no partner and counts as lone.
bool IsLoneSurrogate(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 == text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

} // namespace

bool IsDroppedFromCell(const QString &text, qsizetype i) { return IsControl(text.at(i)) || IsLoneSurrogate(text, i); }

QString WithoutControlCharacters(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsDroppedFromCell(text, i))
            clean.append(text.at(i));
    }
    return clean;
}

bool HoldsCharactersCellsDrop(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsDroppedFromCell(text, i))
            return true;
    }
    return false;
}

} // namespace vcat
