#include "CsvReader.h"

#include <algorithm>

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

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

bool ValidUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes); // decoding happens on conversion to QString
    return !utf8.hasError();
}

} // namespace

CsvReader::CsvReader(QIODevice &device, qint64 maxRecordBytes, Encoding encoding)
    : m_device(device), m_maxRecordBytes(maxRecordBytes), m_encoding(Encoding::Detect), m_given(encoding != Encoding::Detect)
{
    if (m_given)
        Choose(encoding);
}

void CsvReader::Choose(Encoding encoding)
{
    m_encoding = encoding;
    if (encoding == Encoding::Gb18030)
        m_encoder = QStringEncoder("GB18030", QStringConverter::Flag::Stateless);
    // The file's own mark is taken off before; one further on is text, left for the caller to judge.
    const auto flags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    m_decoder = encoding == Encoding::Gb18030 ? QStringDecoder("GB18030", flags)
                                              : QStringDecoder(QStringConverter::Utf8, flags);
}

bool CsvReader::Decode(QByteArray bytes, QString &text)
{
    const bool bom = m_line == 1 && bytes.startsWith("\xEF\xBB\xBF");
    if (bom) {
        // A UTF-8 mark in a file said to be GB18030 would be read as two characters of text.
        if (m_encoding == Encoding::Gb18030)
            return false;
        bytes.remove(0, 3);
        if (m_encoding == Encoding::Detect)
            m_decidingLine = m_line;
        Choose(Encoding::Utf8);
    }
    if (m_encoding == Encoding::Detect) {
        if (IsAscii(bytes)) {
            text = QString::fromLatin1(bytes);
            return true;
        }
        m_decidingLine = m_line;
        Choose(ValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Gb18030);
    }
    m_decoder.resetState();
    text = m_decoder.decode(bytes);
    if (m_decoder.hasError())
        return false;
    // The GB18030 decoder does not flag every byte it replaces. GB18030 maps each character to
    // one sequence, so text that gives back the bytes it came from holds no replacement.
    if (m_encoding == Encoding::Gb18030) {
        m_encoder.resetState();
        const QByteArray back = m_encoder.encode(text);
        return back == bytes;
    }
    return true;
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
        if (allowance <= 0)
            return Fail(Fault::TooLong, m_line + 1, int(cells.size()) + 1);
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
