#pragma once

#include <QString>
#include <QVariant>

namespace vcat {

// The parameter object of one account reference.
struct ReferenceParams {
    QString Viewpara1;    // in: search text the dialog starts with
    QVariant Isreturn;    // out: true when accounts were chosen; Null until the dialog ran
    QString Viewreturn1;  // out: the chosen account codes joined by commas

    // Null reads as false.
    bool Returned() const { return !Isreturn.isNull() && Isreturn.toBool(); }
};

} // namespace vcat
