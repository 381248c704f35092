#pragma once

#include "VcatContractsExport.h"

#include <QString>

#include <functional>

namespace vcat {

// A failure as the user reads it: an error number and its description.
struct Failure {
    int number = 0;
    QString description;
    // The developer's line (operation, statement, engine text) for a log; empty when unknown.
    QString detail;

    // "number description", as the message boxes show it.
    QString Text() const { return QString::number(number) + QLatin1Char(' ') + description; }
};

// The failure in flight, whatever was thrown: a DataError keeps its number, anything else is
// 3000 with its text. Call only while an exception is being handled (inside a catch block).
VCATCONTRACTS_EXPORT Failure CurrentFailure();

// Runs work; a failure goes to report and no further. Gives whether the work went through.
// The one place where the component's windows and the host turn exceptions into messages.
VCATCONTRACTS_EXPORT bool Guarded(const std::function<void()> &work,
                                  const std::function<void(const Failure &)> &report);

} // namespace vcat
