#include "Texts.h"

#include "basVcat.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace vcat {
namespace {

// One "id<TAB>text" line per entry, UTF-8; ids outside 16 bits would never be asked for.
QHash<qint16, QString> ReadTextTable()
{
    QHash<qint16, QString> table;
    QFile file(QStringLiteral(":/vcat/texts/vcat_texts_2052.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        if (ok && id >= -32768 && id <= 32767)
            table.insert(qint16(id), line.mid(tab + 1).remove(QLatin1Char('\r')));
    }
    return table;
}

const QHash<qint16, QString> &TextTable()
{
    static const QHash<qint16, QString> table = ReadTextTable();
    return table;
}

} // namespace

QString LoadText(qint16 id)
{
    // The factor may change between two lookups, so it is never cached.
    const int entry = int(id) * int(basVcat::gLedger()->LanguageFactor());
    // An entry the table does not hold (the product outside 16 bits included) reads as the
    // empty text: a missing caption must not take the host down.
    if (entry < -32768 || entry > 32767)
        return QString();
    return TextTable().value(qint16(entry));
}

} // namespace vcat
