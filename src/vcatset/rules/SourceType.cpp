/*
 * Reads the stored itype of each source category by sign. For the import's report lines it
 * describes a stored type that is not a whole number, cutting long text for display. StoredTypes
 * runs once over dsign, and NotWholeNumber classifies each value by its Qt type.
 */
#include "SourceType.h"

#include "Database.h"
#include "RecordFields.h"

#include <QLocale>

namespace vcat::CategoryImport {

namespace {

// A sign or name longer than any cell takes is cut in the lines printed.
constexpr qsizetype kShownLength = 30;

QString Cut(const QString &text)
{
    if (text.size() <= kShownLength)
        return text;
    // If the 30th unit opens a surrogate pair, the cut keeps 29 units, so no half character stands
    // before the ellipsis.
    const qsizetype cut = text.at(kShownLength - 1).isHighSurrogate() ? kShownLength - 1 : kShownLength;
    return text.left(cut) + QStringLiteral("…");
}

} // namespace

QHash<QString, QVariant> StoredTypes(Database &source)
{
    QHash<QString, QVariant> types;
    auto rs = source.OpenRecordset(QStringLiteral("select csign, itype from dsign"), dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        types.insert(history::TextOf(*rs, QStringLiteral("csign")), rs->Fields(QStringLiteral("itype")).Value);
    rs->Close();
    return types;
}

std::optional<QString> NotWholeNumber(const QVariant &stored)
{
    if (stored.isNull())
        return std::nullopt;
    switch (stored.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return std::nullopt;
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest text that reads back as the same double: what was stored, not rounded.
        return QStringLiteral("实数 %1").arg(QString::number(stored.toDouble(), 'g', QLocale::FloatingPointShortest));
    case QMetaType::QByteArray: {
        const QByteArray bytes = stored.toByteArray();
        // Only the first 15 bytes are shown, as 30 hex digits; an ellipsis marks that more bytes
        // follow.
        const QString hex = QString::fromLatin1(bytes.left(kShownLength / 2).toHex().toUpper());
        return QStringLiteral("二进制数据 X'%1'%2").arg(hex, bytes.size() > kShownLength / 2 ? QStringLiteral("…") : QString());
    }
    default:
        return QStringLiteral("文本“%1”").arg(Cut(stored.toString()));
    }
}

} // namespace vcat::CategoryImport
