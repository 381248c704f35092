#include "CsvBooking.h"

#include "VoucherCsv.h"

#include <QFile>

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

} // namespace

CsvBookingResult BookCsvFile(data::SqlDatabase &db, const QString &path,
                             const std::function<void(const Voucher &, const QString &)> &refused)
{
    CsvBookingResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.fileError = OpenFailure(file);
        return result;
    }
    {
        VoucherCsv check(file);
        while (check.Next()) {
        }
        if (!check.Error().isEmpty()) {
            result.fileError = check.Error();
            return result;
        }
    }
    if (!file.seek(0)) {
        result.fileError = OpenFailure(file);
        return result;
    }
    VoucherCsv vouchers(file);
    std::unique_ptr<VoucherBatch> batch;
    int inBatch = 0;
    while (const auto voucher = vouchers.Next()) {
        if (!batch)
            batch = std::make_unique<VoucherBatch>(db);
        const QString refusal = batch->Book(*voucher);
        if (refusal.isEmpty()) {
            ++result.booked;
        } else {
            ++result.refused;
            refused(*voucher, refusal);
        }
        if (++inBatch == kVouchersPerTransaction) {
            batch->Commit();
            batch.reset();
            inBatch = 0;
        }
    }
    if (batch)
        batch->Commit();
    return result;
}

} // namespace vcat::ledger
