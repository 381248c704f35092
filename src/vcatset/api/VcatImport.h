#pragma once

#include "LedgerService.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vcat {

struct ImportResult {
    enum class Status {
        Whole,   // every category of the source is in the target as the source has it
        Partial, // some were left out, came in without some accounts, or differ in the target
        Refused, // the operator's right or the function lock said no: nothing was read or written
    };
    Status status = Status::Whole;
    QString refusal;          // Refused: the message, as the editor's entry words it
    QList<QStringList> lines; // verdict, sign, name, why: one per category of the source that the
                              // target did not already hold alike
};

// Categories brought in from another ledger, offered by the VcatSetCore plugin's root object.
// Failures of either database are DataError; the target is then left as it was.
class VcatImport {
public:
    virtual ~VcatImport() = default;

    // Under the function lock of the category setup on the target, with the operator's right
    // checked first, as the editor's entry does (login serves the target's operator). Every
    // category of the source that the target lacks by sign comes in, in one transaction of the
    // target, and is recorded in its history as 引入.
    virtual ImportResult ImportCategories(const LedgerServicePtr &source, const LedgerServicePtr &target,
                                          const LoginServicePtr &login) = 0;
};

} // namespace vcat

#define VcatImport_iid "vcatset.VcatImport/1.0"
Q_DECLARE_INTERFACE(vcat::VcatImport, VcatImport_iid)
