#pragma once

#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <functional>

namespace vcat {

// Reads CSV records one at a time from a device, so that a file of any size takes the memory of
// one record: UTF-8 (with or without a byte-order mark) or GB18030, LF or CRLF line ends, cells
// quoted with doubled quotes inside, a quoted cell may span lines (RFC 4180). A record that
// breaks these rules stops the reading with a fault and where it was found.
class CsvReader {
public:
    // Spreadsheets on Chinese systems save "CSV" in GB18030 (GBK), elsewhere in UTF-8. Detect
    // decides on the first line that holds a byte past ASCII: a byte-order mark or valid UTF-8
    // there means UTF-8, else GB18030. Neither encoding's multi-byte sequences hold a byte below
    // 0x40 but GB18030's digits, so line ends, commas and quotes are found in the bytes alike.
    enum class Encoding { Detect, Utf8, Gb18030 };
    enum class Fault {
        None,
        OpenQuote,      // the device ended inside a quoted cell
        StrayQuote,     // a quote inside a cell that does not begin with one
        TextAfterQuote, // a quoted cell goes on after its closing quote
        TooLong,        // the record is longer than the reader takes
        BadText,        // bytes that are no text in the encoding
        NulCharacter,
    };

    // A record of more than maxRecordBytes bytes is refused unread (TooLong).
    explicit CsvReader(QIODevice &device, qint64 maxRecordBytes = 64 * 1024, Encoding encoding = Encoding::Detect);

    // The next record's cells; false at the end of the device or on a fault.
    bool Next(QStringList &cells);
    // The line (from 1) on which the record last returned begins.
    qint64 Line() const { return m_recordLine; }
    Fault LastFault() const { return m_fault; }
    // Where the fault was found: its line (an open quote: the record's first line) and cell (from 1).
    qint64 FaultLine() const { return m_faultLine; }
    int FaultCell() const { return m_faultCell; }
    qint64 MaxRecordBytes() const { return m_maxRecordBytes; }
    // The encoding the text is read in: Detect until a line past ASCII was read.
    Encoding TextEncoding() const { return m_encoding; }
    // Whether that encoding was chosen by the caller rather than detected.
    bool EncodingGiven() const { return m_given; }
    // The line that decided a detected encoding (0 while undecided or given).
    qint64 DecidingLine() const { return m_decidingLine; }
    // Hears every byte the reader takes from the device, in order (to tell whether two readings
    // of a file read the same bytes).
    void SetTap(std::function<void(QByteArrayView)> tap) { m_tap = std::move(tap); }

private:
    bool Decode(QByteArray bytes, QString &text);
    void Choose(Encoding encoding);
    bool Fail(Fault fault, qint64 line, int cell);

    QIODevice &m_device;
    qint64 m_maxRecordBytes;
    // The one place where bytes become text.
    Encoding m_encoding;
    bool m_given;
    qint64 m_decidingLine = 0;
    QStringDecoder m_decoder;
    QStringEncoder m_encoder; // GB18030: to tell text from replaced bytes
    std::function<void(QByteArrayView)> m_tap;
    qint64 m_line = 0;
    qint64 m_recordLine = 0;
    Fault m_fault = Fault::None;
    qint64 m_faultLine = 0;
    int m_faultCell = 0;
};

} // namespace vcat
