#pragma once

#include "HostBool.h"

#include <QStringList>
#include <QVariant>

namespace vcat {

// Restriction type of a category, stored in dsign.itype (which may also hold Null).
enum LimitType : qint16 {
    NoLimit = 0,
    DebitMustHave = 1,
    CreditMustHave = 2,
    VoucherMustNotHave = 3,
    VoucherMustHave = 4,
};

// toText == HostTrue (exactly -1): code -> text; any other value: text -> code.
// Gives an empty (invalid) QVariant when nothing matches.
QVariant ConvertLimitType(const QVariant &value, HostBool toText);
// The five type texts in the order of their codes.
QStringList LimitTypeTexts();
// 无限制: the text of NoLimit, which an untyped (Null) category shows too.
QString NoLimitTypeText();
// The text the printed listing shows for a stored itype (Null, 0..4 or any number).
QString PrintLimitTypeText(const QVariant &itype);

} // namespace vcat
