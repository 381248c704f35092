/*
 * Writes cells as CSV text: CsvLine joins them with commas, each passed through CsvField, which
 * guards formula-like text with an apostrophe and quotes a cell only when it needs it.
 */
#include "CsvText.h"

namespace vcat {

namespace {

bool StartsLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

bool NeedsQuotes(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

} // namespace

QString CsvField(const QString &text)
{
    // The apostrophe comes before the quoting test, so "=a,b" becomes "'=a,b" and then gets quoted
    // with the mark inside the quotes.
    QString field = StartsLikeFormula(text) ? QLatin1Char('\'') + text : text;
    if (!NeedsQuotes(field))
        return field;
    field.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QString CsvLine(const QStringList &cells)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += CsvField(cells.at(i));
    }
    return line;
}

} // namespace vcat
