/*
 * Reads a stored voucher number as a 64-bit integer; anything that is not a whole number raises a
 * DataError.
 */
#include "VoucherNumber.h"

#include "DataError.h"

namespace vcat::audit {

qint64 VoucherNumber(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        return stored.toLongLong();
    default:
        break;
    }
    // Other types go through their text: "12" gives 12, "12.5" fails.
    bool ok = false;
    const qint64 number = stored.toString().toLongLong(&ok);
    if (!ok)
        throw DataError(DataErrorNumber::Other,
                        QStringLiteral("凭证号[%1]不是整数或超出范围，无法检查").arg(stored.toString().left(40)));
    return number;
}

} // namespace vcat::audit
