/*
 * Builds an .xlsx export in memory and returns its bytes. XlsxBytes first checks every caption and
 * cell against kXlsxCellLimit, so no text is dropped without notice. It then gets the writer's
 * functions from Xlsx and has the writer produce its file in an anonymous memfd, reached through
 * its /proc path. After closing the workbook it reads the bytes back. Every failure throws
 * ReportError through Unwritten, naming the target path.
 */
#include "ExportWriter.h"

#include "ReportError.h"
#include "SystemReason.h"
#include "XlsxLibrary.h"

#include <QDir>

#include <cerrno>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vcat {

namespace {

// The row is named in the error by at most this many characters of its first cell, then "…".
constexpr qsizetype kNamedRowLength = 20;

[[noreturn]] void Unwritten(const QString &path, const QString &why)
{
    throw ReportError(QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), why));
}

// A text too long for a cell would be left out by the writer: the whole export is refused instead.
void CheckCellLength(const QString &path, const QString &text, const QString &row, const QString &caption)
{
    if (text.size() <= kXlsxCellLimit)
        return;
    // The caller passes the row's first cell, or for a caption the caption itself, as the row's
    // name.
    const QString named = row.size() > kNamedRowLength ? row.left(kNamedRowLength) + QStringLiteral("…") : row;
    Unwritten(path, QStringLiteral("「%1」一行的「%2」有 %3 个字符，超过 Excel 单元格最多 %4 个字符的上限"
                                   "（CSV 文件没有这个上限）")
                        .arg(named, caption)
                        .arg(text.size())
                        .arg(kXlsxCellLimit));
}

// An anonymous file in memory: the writer takes a file name, and this one has no name on disk.
class MemoryFile {
public:
    // MFD_CLOEXEC keeps the descriptor out of executed children. On failure m_fd is -1 and errno
    // holds the cause, which the caller reports.
    MemoryFile() : m_fd(::memfd_create("vcat-export.xlsx", MFD_CLOEXEC)) {}
    ~MemoryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The /proc path lets the writer open the memfd by name. It resolves only while m_fd is open,
    // so this object must outlive the workbook's close.
    QByteArray Name() const { return "/proc/self/fd/" + QByteArray::number(m_fd); }
    bool ReadAll(QByteArray &bytes) const
    {
        struct stat st {};
        // The size is taken after the writer has finished. pread at explicit offsets does not
        // depend on the file position the writer left. EINTR is retried, and an early end of file
        // counts as failure.
        if (::fstat(m_fd, &st) != 0)
            return false;
        bytes.resize(qsizetype(st.st_size));
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::pread(m_fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += got;
        }
        return true;
    }

private:
    int m_fd;
};

} // namespace

QByteArray XlsxBytes(const QString &path, const QList<ExportColumn> &columns, const std::vector<QStringList> &rows)
{
    for (const ExportColumn &column : columns)
        CheckCellLength(path, column.caption, column.caption, column.caption);
    for (const QStringList &cells : rows) {
        // Cells beyond the column count are never checked, as they are never written.
        for (int c = 0; c < columns.size() && c < cells.size(); ++c)
            CheckCellLength(path, cells.at(c), cells.value(0), columns.at(c).caption);
    }
    QString why;
    const XlsxFunctions *xlsx = Xlsx(&why);
    if (!xlsx)
        Unwritten(path, why);
    const MemoryFile memory;
    if (!memory.IsOpen())
        Unwritten(path, SystemReason(errno));
    lxw_workbook *workbook = xlsx->workbookNew(memory.Name().constData());
    if (!workbook)
        Unwritten(path, QStringLiteral("无法创建工作簿"));
    // A null name gives the writer's default sheet name.
    lxw_worksheet *sheet = xlsx->addWorksheet(workbook, nullptr);
    lxw_format *captionFormat = xlsx->addFormat(workbook);
    xlsx->setBold(captionFormat);
    lxw_error failed = LXW_NO_ERROR;
    // Keeps only the first write error but goes on writing. Row 0 holds the captions, so data row
    // r goes to sheet row r + 1.
    const auto put = [&](size_t row, int col, const QString &text, lxw_format *format) {
        const lxw_error e = xlsx->writeString(sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), format);
        if (failed == LXW_NO_ERROR)
            failed = e;
    };
    for (int c = 0; c < columns.size(); ++c) {
        xlsx->setColumn(sheet, lxw_col_t(c), lxw_col_t(c), XlsxColumnWidth(columns.at(c).size), nullptr);
        put(0, c, columns.at(c).caption, captionFormat);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows[r];
        for (int c = 0; c < columns.size() && c < cells.size(); ++c) {
            // Empty cells are skipped and stay blank in the sheet.
            if (!cells.at(c).isEmpty())
                put(r + 1, c, cells.at(c), nullptr);
        }
    }
    // Closed in every case: closing frees the workbook.
    const lxw_error closed = xlsx->close(workbook);
    // The first write error, when there is one, is reported rather than the close error.
    if (failed != LXW_NO_ERROR || closed != LXW_NO_ERROR)
        Unwritten(path, QString::fromUtf8(xlsx->errorText(failed != LXW_NO_ERROR ? failed : closed)));
    // Read only after the close, since the writer assembles the file when the workbook closes.
    QByteArray bytes;
    if (!memory.ReadAll(bytes))
        Unwritten(path, SystemReason(errno));
    return bytes;
}

} // namespace vcat
