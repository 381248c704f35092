#pragma once

#include "Database.h"
#include "VcatVoucherCheck.h"

#include <QList>
#include <QString>

namespace vcat::audit {

// The stored vouchers of a category that a new rule would break though they held the old one.
struct NewRuleBreaks {
    struct Voucher {
        int period = 0;
        qint64 number = 0;
        bool operator==(const Voucher &) const = default;
    };
    int vouchers = 0;      // how many
    QList<Voucher> first;  // the first of them by period and number
};

// One statement over the vouchers of sign, each judged by both rules (itype and codes as the
// rules give them, bound, whatever dsign and dsigns hold now) with the audit's matching. A
// voucher that breaks the old rule already is not counted; a rule of no type (Null, 0 or
// anything else) breaks nothing. Returns the count and up to shown of them.
NewRuleBreaks FindNewRuleBreaks(Database &db, const QString &sign, const CategoryRule &was,
                                const CategoryRule &now, int shown = 5);

// Whether two rules judge every voucher alike: the same type as the audit reads it and, for a
// restricted type, the same set of codes (order, repeats and empty codes aside).
bool SameRule(const CategoryRule &a, const CategoryRule &b);

// A voucher as the bookkeeper names it: period, then the number in four digits ("2-0007").
QString VoucherLabel(const NewRuleBreaks::Voucher &voucher);

} // namespace vcat::audit
