#include "CsvBooking.h"

#include "DataError.h"
#include "DisplayText.h"
#include "VoucherCsv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace vcat::ledger {

namespace {

// Vouchers booked in one transaction: few enough that a category's rule is not held long
// against an editor waiting to change it.
constexpr int kVouchersPerTransaction = 1000;

const QString &NotAFile()
{
    static const QString text = QStringLiteral("不是普通文件（要读两遍：先检查，再记账），请先存成文件");
    return text;
}

// Why path cannot be read as a voucher file, in the user's words (the C library's are English);
// empty when it can. Checked before opening: opening a FIFO would wait for a writer.
QString PathProblem(const QFileInfo &info)
{
    if (!info.exists())
        return info.isSymLink() ? QStringLiteral("链接指向的文件不存在") : QStringLiteral("文件不存在");
    if (info.isDir())
        return QStringLiteral("是文件夹，不是凭证文件");
    if (!info.isFile())
        return NotAFile();
    if (!info.isReadable())
        return QStringLiteral("没有读这个文件的权限");
    return {};
}

// A file of /proc or /sys says it holds nothing and yet gives bytes: it is made as it is read,
// and two readings need not agree.
QString ContentProblem(QFile &file, qint64 statSize)
{
    char byte = 0;
    const qint64 got = file.peek(&byte, 1);
    if (got < 0)
        return QStringLiteral("读文件时出错");
    if (statSize == 0 && got > 0)
        return NotAFile();
    return {};
}

QString VoucherName(const Voucher &v)
{
    return QStringLiteral("第 %1 期 %2 字 %3 号凭证").arg(v.period).arg(QuoteName(v.sign)).arg(v.number);
}

// The hash of the bytes read since the last Take(): one per transaction's stretch of the file.
class StretchHash {
public:
    explicit StretchHash(VoucherCsv &csv)
    {
        csv.SetTap([this](QByteArrayView bytes) { m_hash.addData(bytes); });
    }
    QByteArray Take()
    {
        const QByteArray result = m_hash.result();
        m_hash.reset();
        return result;
    }

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

} // namespace

CsvBookingResult BookCsvFile(data::SqlDatabase &db, const QString &path, const PeriodCalendar &calendar,
                             CsvReader::Encoding encoding,
                             const std::function<void(const Voucher &, const QString &)> &refused,
                             const std::function<void()> &afterCheck, const std::function<void()> &afterCommit)
{
    CsvBookingResult result;
    const QFileInfo info(path);
    result.fileError = PathProblem(info);
    if (!result.fileError.isEmpty())
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.fileError = QStringLiteral("打不开这个文件");
        return result;
    }
    if (file.isSequential()) {
        result.fileError = NotAFile();
        return result;
    }
    result.fileError = ContentProblem(file, info.size());
    if (!result.fileError.isEmpty())
        return result;
    QList<QByteArray> checked; // a hash per transaction's stretch, the last one to the end
    {
        VoucherCsv check(file, calendar, encoding);
        StretchHash hash(check);
        int count = 0;
        while (check.Next()) {
            if (++count == kVouchersPerTransaction) {
                checked << hash.Take();
                count = 0;
            }
        }
        if (!check.Error().isEmpty()) {
            result.fileError = check.Error();
            return result;
        }
        checked << hash.Take();
    }
    if (afterCheck)
        afterCheck();
    if (!file.seek(0)) {
        result.fileError = QStringLiteral("读文件时出错");
        return result;
    }
    VoucherCsv vouchers(file, calendar, encoding);
    StretchHash hash(vouchers);
    std::unique_ptr<VoucherBatch> batch;
    QList<std::pair<Voucher, QString>> refusals; // of the open transaction
    qint64 batchLine = 0;
    Voucher batchFirst; // the first voucher of the open transaction, without its lines
    qsizetype stretch = 0;
    int inBatch = 0;
    qint64 linesInBatch = 0; // of the vouchers the open transaction booked
    // Commits what was read since the last commit if those bytes are the ones checked; else
    // rolls it back and says from where nothing was booked.
    auto close = [&](qint64 nextLine) {
        const bool same = stretch < checked.size() && hash.Take() == checked[stretch];
        ++stretch;
        if (!same) {
            batch.reset();
            result.stopped = QStringLiteral("第 %1 行起没有记账：文件在检查之后改动过（已记 %2 张凭证）")
                                 .arg(inBatch > 0 ? batchLine : nextLine)
                                 .arg(result.booked);
            return false;
        }
        if (batch)
            batch->Commit();
        batch.reset();
        if (afterCommit)
            afterCommit();
        result.booked += inBatch - refusals.size();
        result.bookedLines += linesInBatch;
        linesInBatch = 0;
        result.refused += refusals.size();
        for (const auto &[voucher, reason] : refusals)
            refused(voucher, reason);
        refusals.clear();
        inBatch = 0;
        return true;
    };
    try {
        while (const auto voucher = vouchers.Next()) {
            if (!batch) {
                batchLine = vouchers.Line();
                batchFirst = *voucher;
                batchFirst.lines.clear();
                batch = std::make_unique<VoucherBatch>(db);
            }
            const QString refusal = batch->Book(*voucher);
            if (!refusal.isEmpty()) {
                Voucher key = *voucher; // its name is enough to report it
                key.lines.clear();
                refusals.append({key, refusal});
            } else {
                linesInBatch += voucher->lines.size();
            }
            if (++inBatch == kVouchersPerTransaction && !close(0))
                return result;
        }
        close(vouchers.LinesRead() + 1);
    } catch (const DataError &e) {
        // The open transaction is lost whole: its first voucher is the first not booked.
        batch.reset();
        const QString where = QStringLiteral("已记 %1 张凭证，从第 %2 行（%3）起没有记账")
                                  .arg(result.booked)
                                  .arg(batchLine)
                                  .arg(VoucherName(batchFirst));
        throw DataError(e.Number(), QStringLiteral("%1（%2）").arg(e.Description(), where), e.Operation(), e.Statement(),
                        e.EngineText());
    }
    return result;
}

} // namespace vcat::ledger
