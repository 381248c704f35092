#include "CsvBooking.h"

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

QString OpenFailure(const QFile &file)
{
    return QStringLiteral("不能读文件 %1：%2").arg(file.fileName(), file.errorString());
}

const QString &NotAFile()
{
    static const QString text = QStringLiteral("不是普通文件（要读两遍：先检查，再记账），请先存成文件");
    return text;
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

CsvBookingResult BookCsvFile(data::SqlDatabase &db, const QString &path,
                             const std::function<void(const Voucher &, const QString &)> &refused,
                             const std::function<void()> &afterCheck)
{
    CsvBookingResult result;
    // Checked before opening: opening a FIFO would wait for a writer.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        result.fileError = NotAFile();
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.fileError = OpenFailure(file);
        return result;
    }
    if (file.isSequential()) {
        result.fileError = NotAFile();
        return result;
    }
    QList<QByteArray> checked; // a hash per transaction's stretch, the last one to the end
    {
        VoucherCsv check(file);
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
        result.fileError = OpenFailure(file);
        return result;
    }
    VoucherCsv vouchers(file);
    StretchHash hash(vouchers);
    std::unique_ptr<VoucherBatch> batch;
    QList<std::pair<Voucher, QString>> refusals; // of the open transaction
    qint64 batchLine = 0;
    qsizetype stretch = 0;
    int inBatch = 0;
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
        result.booked += inBatch - refusals.size();
        result.refused += refusals.size();
        for (const auto &[voucher, reason] : refusals)
            refused(voucher, reason);
        refusals.clear();
        inBatch = 0;
        return true;
    };
    while (const auto voucher = vouchers.Next()) {
        if (!batch) {
            batch = std::make_unique<VoucherBatch>(db);
            batchLine = vouchers.Line();
        }
        const QString refusal = batch->Book(*voucher);
        if (!refusal.isEmpty()) {
            Voucher key = *voucher; // its name is enough to report it
            key.lines.clear();
            refusals.append({key, refusal});
        }
        if (++inBatch == kVouchersPerTransaction && !close(0))
            return result;
    }
    close(vouchers.LinesRead() + 1);
    return result;
}

} // namespace vcat::ledger
