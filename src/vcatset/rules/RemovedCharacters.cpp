/*
 * Builds a notice that names each control character (below U+0020, or U+007F) in a cell's former
 * text. Each kind is named once, in order of first appearance.
 */
#include "RemovedCharacters.h"

#include <QStringList>

namespace vcat {

namespace {

QString CharacterName(QChar c)
{
    switch (c.unicode()) {
    case u'\t': return QStringLiteral("制表符");
    case u'\n': return QStringLiteral("换行符");
    case u'\r': return QStringLiteral("回车符");
    default:
        // Other control characters are named by code, in upper-case hex padded to four digits:
        // 0x1b gives U+001B.
        return QStringLiteral("控制字符 U+")
            + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    }
}

bool Removed(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

} // namespace

std::optional<Refusal> RemovedCharactersNotice(const QString &column, const QString &before)
{
    QStringList names;
    for (const QChar c : before) {
        if (Removed(c) && !names.contains(CharacterName(c)))
            names << CharacterName(c);
    }
    if (names.isEmpty())
        return std::nullopt;
    return Refusal{QStringLiteral("“%1”中的%2不能保存，已去掉。").arg(column, names.join(QStringLiteral("、"))),
                   QStringLiteral("提示信息"), MsgStyle::Information};
}

} // namespace vcat
