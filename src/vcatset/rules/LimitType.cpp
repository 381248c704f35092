#include "LimitType.h"

#include "Texts.h"

namespace vcat {
namespace {

constexpr qint16 kFirstTypeText = 43; // text of NoLimit; the other codes follow in order

// The value as a number, when it is one (Null and non-numeric texts are not).
bool AsNumber(const QVariant &value, double &number)
{
    if (value.isNull())
        return false;
    bool ok = false;
    number = value.toDouble(&ok);
    return ok;
}

} // namespace

QVariant ConvertLimitType(const QVariant &value, HostBool toText)
{
    if (toText == HostTrue) {
        double number = 0;
        if (!AsNumber(value, number))
            return QVariant();
        for (qint16 code = NoLimit; code <= VoucherMustHave; ++code) {
            if (number == code)
                return LoadText(qint16(kFirstTypeText + code));
        }
        return QVariant();
    }
    // Text to code: each candidate text is looked up afresh, as the factor may have changed.
    for (qint16 code = NoLimit; code <= VoucherMustHave; ++code) {
        const QString text = LoadText(qint16(kFirstTypeText + code));
        if (!value.isNull() && value.typeId() == QMetaType::QString && value.toString() == text)
            return QVariant::fromValue<qint16>(code);
    }
    return QVariant();
}

QString NoLimitTypeText() { return LoadText(qint16(kFirstTypeText + NoLimit)); }

QStringList LimitTypeTexts()
{
    QStringList texts;
    for (qint16 code = NoLimit; code <= VoucherMustHave; ++code)
        texts.append(LoadText(qint16(kFirstTypeText + code)));
    return texts;
}

QString PrintLimitTypeText(const QVariant &itype)
{
    if (itype.isNull())
        return LoadText(kFirstTypeText);
    double number = 0;
    if (AsNumber(itype, number)) {
        for (qint16 code = NoLimit; code <= VoucherMustNotHave; ++code) {
            if (number == code)
                return LoadText(qint16(kFirstTypeText + code));
        }
    }
    // The listing shows everything else, 4 and any stray number, as "voucher must have".
    return LoadText(qint16(kFirstTypeText + VoucherMustHave));
}

} // namespace vcat
