/*
 * Parses the line-based text of a report template into its head and tail bands and fills field
 * placeholders. Blank lines and lines starting with # are skipped; every other line starts with a
 * verb. "band head|tail H" chooses the band that the following "line" and "text" items go into.
 * Any malformed word or line throws ReportError through Refuse, naming the source, the 1-based
 * line number and what was refused. FillFields is applied later, when the renderer draws each text
 * item.
 */
#include "ReportTemplate.h"

#include "ReportError.h"

#include <QFile>
#include <QRegularExpression>

namespace vcat {

namespace {

[[noreturn]] void Refuse(const QString &source, int line, const QString &what)
{
    throw ReportError(QStringLiteral("报表模板 %1 第 %2 行无法识别：%3").arg(source).arg(line).arg(what));
}

// Takes non-negative integers only, so kToRightEdge (-1) cannot be written as a number. It can
// only come from "*", which is accepted only where allowRightEdge is set, the width word.
int Number(const QString &word, const QString &source, int line, bool allowRightEdge = false)
{
    if (allowRightEdge && word == QLatin1String("*"))
        return kToRightEdge;
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok || value < 0)
        Refuse(source, line, word);
    return value;
}

// Maps the word to 0, 1 or 2, the order the renderer's alignment table uses; any other word is
// refused.
int Alignment(const QString &word, const QString &source, int line)
{
    static const QStringList names{QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
    const int at = int(names.indexOf(word));
    if (at < 0)
        Refuse(source, line, word);
    return at;
}

} // namespace

ReportTemplate LoadReportTemplate(const QString &path)
{
    QFile file(path);
    // A missing file gives a default template: both bands of height 0 with no items. A file that
    // exists but cannot be opened throws.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("报表模板 %1 无法读取：%2").arg(path, file.errorString()));
    return ParseReportTemplate(QString::fromUtf8(file.readAll()), path);
}

ReportTemplate ParseReportTemplate(const QString &text, const QString &source)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    ReportTemplate result;
    TemplateBand *band = nullptr;
    // Split on '\n' only; the trimmed() below removes a trailing '\r' from CRLF text.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = line.split(blanks);
        const QString &verb = words.first();
        if (verb == QLatin1String("band")) {
            if (words.size() != 3)
                Refuse(source, lineNo, line);
            if (words.at(1) == QLatin1String("head"))
                band = &result.head;
            else if (words.at(1) == QLatin1String("tail"))
                band = &result.tail;
            else
                Refuse(source, lineNo, words.at(1));
            // A second band line for the same band replaces both its height and its items.
            band->height = Number(words.at(2), source, lineNo);
            band->items.clear();
        } else if (!band) {
            Refuse(source, lineNo, QStringLiteral("band 之前的内容"));
        } else if (verb == QLatin1String("line")) {
            if (words.size() != 5)
                Refuse(source, lineNo, line);
            TemplateItem item;
            item.kind = TemplateItem::Kind::Line;
            item.x = Number(words.at(1), source, lineNo);
            item.y = Number(words.at(2), source, lineNo);
            item.width = Number(words.at(3), source, lineNo, true);
            item.height = Number(words.at(4), source, lineNo);
            band->items.append(item);
        } else if (verb == QLatin1String("text")) {
            // text X Y W H ALIGN SIZE STYLE the rest of the line
            const QStringList head = line.split(blanks).mid(0, 8);
            if (head.size() != 8)
                Refuse(source, lineNo, line);
            TemplateItem item;
            item.x = Number(head.at(1), source, lineNo);
            item.y = Number(head.at(2), source, lineNo);
            item.width = Number(head.at(3), source, lineNo, true);
            item.height = Number(head.at(4), source, lineNo);
            item.alignment = Alignment(head.at(5), source, lineNo);
            item.pointSize = Number(head.at(6), source, lineNo);
            // Point sizes outside 1 to 72 are refused.
            if (item.pointSize < 1 || item.pointSize > 72)
                Refuse(source, lineNo, head.at(6));
            if (head.at(7) != QLatin1String("bold") && head.at(7) != QLatin1String("normal"))
                Refuse(source, lineNo, head.at(7));
            item.bold = head.at(7) == QLatin1String("bold");
            // The text is what follows the eighth word, inner blanks kept.
            static const QRegularExpression eightWords(QStringLiteral("^(\\S+\\s+){7}\\S+\\s?"));
            item.text = line.mid(eightWords.match(line).capturedLength());
            band->items.append(item);
        } else {
            Refuse(source, lineNo, verb);
        }
    }
    return result;
}

// Copies the text between matches unchanged and replaces each {name}. The name is looked up
// lower-cased, so {Page} finds "page"; keys in fields must therefore be lower case. An unknown
// name and a brace pair that is not a name, such as {1}, stay as written.
QString FillFields(const QString &text, const QHash<QString, QString> &fields)
{
    static const QRegularExpression field(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        const auto found = fields.constFind(match.captured(1).toLower());
        out += found != fields.cend() ? *found : match.captured(0);
        from = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

} // namespace vcat
