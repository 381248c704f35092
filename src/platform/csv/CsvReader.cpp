#include "CsvReader.h"

namespace vcat {

namespace {

QString LineText(QByteArray bytes, bool first)
{
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (first && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

} // namespace

bool CsvReader::Next(QStringList &cells)
{
    cells.clear();
    m_openQuote = false;
    if (m_device.atEnd())
        return false;
    QString cell;
    bool quoted = false;
    m_recordLine = m_line + 1;
    while (!m_device.atEnd()) {
        const QString text = LineText(m_device.readLine(), m_line == 0);
        ++m_line;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (quoted) {
                if (c != QLatin1Char('"'))
                    cell += c;
                else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                    cell += text.at(++i);
                else
                    quoted = false;
            } else if (c == QLatin1Char('"')) {
                quoted = true;
            } else if (c == QLatin1Char(',')) {
                cells << cell;
                cell.clear();
            } else {
                cell += c;
            }
        }
        if (!quoted)
            break;
        // The line end belongs to the quoted cell.
        cell += QLatin1Char('\n');
    }
    m_openQuote = quoted;
    cells << cell;
    return true;
}

} // namespace vcat
