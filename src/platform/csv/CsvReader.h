#pragma once

#include <QIODevice>
#include <QStringList>

namespace vcat {

// Reads CSV records one at a time from a device, so that a file of any size takes the memory of
// one record: UTF-8 with or without a byte-order mark, LF or CRLF line ends, cells quoted with
// doubled quotes inside, a quoted cell may span lines.
class CsvReader {
public:
    explicit CsvReader(QIODevice &device) : m_device(device) {}

    // The next record's cells; false at the end of the device.
    bool Next(QStringList &cells);
    // The line (from 1) on which the record last returned begins.
    qint64 Line() const { return m_recordLine; }
    // The last record ended inside a quoted cell (the device ended first).
    bool OpenQuote() const { return m_openQuote; }

private:
    QIODevice &m_device;
    qint64 m_line = 0;
    qint64 m_recordLine = 0;
    bool m_openQuote = false;
};

} // namespace vcat
