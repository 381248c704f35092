#include "CsvReader.h"

namespace vcat {

namespace {

QByteArray WithoutLineEnd(QByteArray bytes)
{
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    return bytes;
}

} // namespace

CsvReader::CsvReader(QIODevice &device, qint64 maxRecordBytes)
    : m_device(device),
      m_maxRecordBytes(maxRecordBytes),
      m_decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
{
}

bool CsvReader::Decode(QByteArray bytes, QString &text)
{
    if (m_line == 1 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    m_decoder.resetState();
    text = m_decoder.decode(bytes);
    return !m_decoder.hasError();
}

bool CsvReader::Fail(Fault fault, qint64 line, int cell)
{
    m_fault = fault;
    m_faultLine = line;
    m_faultCell = cell;
    return false;
}

bool CsvReader::Next(QStringList &cells)
{
    cells.clear();
    if (m_fault != Fault::None || m_device.atEnd())
        return false;
    QString cell;
    bool quoted = false;     // inside a quoted cell
    bool closed = false;     // after the closing quote of a cell
    bool cellStart = true;
    qint64 recordBytes = 0;
    m_recordLine = m_line + 1;
    while (!m_device.atEnd()) {
        // Never more than the rest of the allowance: a line of any length takes no more memory.
        const qint64 allowance = m_maxRecordBytes - recordBytes;
        const QByteArray raw = m_device.readLine(allowance + 1);
        ++m_line;
        if (m_tap)
            m_tap(raw);
        recordBytes += raw.size();
        if (recordBytes > m_maxRecordBytes || (!raw.endsWith('\n') && !m_device.atEnd()))
            return Fail(Fault::TooLong, m_line, int(cells.size()) + 1);
        const QByteArray bytes = WithoutLineEnd(raw);
        if (bytes.contains('\0'))
            return Fail(Fault::NulCharacter, m_line, int(cells.size()) + 1);
        QString text;
        if (!Decode(bytes, text))
            return Fail(Fault::BadText, m_line, int(cells.size()) + 1);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (quoted) {
                if (c != QLatin1Char('"'))
                    cell += c;
                else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                    cell += text.at(++i);
                else {
                    quoted = false;
                    closed = true;
                }
            } else if (c == QLatin1Char(',')) {
                cells << cell;
                cell.clear();
                closed = false;
                cellStart = true;
                continue;
            } else if (closed) {
                return Fail(Fault::TextAfterQuote, m_line, int(cells.size()) + 1);
            } else if (c == QLatin1Char('"')) {
                if (!cellStart)
                    return Fail(Fault::StrayQuote, m_line, int(cells.size()) + 1);
                quoted = true;
            } else {
                cell += c;
            }
            cellStart = false;
        }
        if (!quoted)
            break;
        // The line end belongs to the quoted cell.
        cell += QLatin1Char('\n');
    }
    if (quoted)
        return Fail(Fault::OpenQuote, m_recordLine, int(cells.size()) + 1);
    cells << cell;
    return true;
}

} // namespace vcat
