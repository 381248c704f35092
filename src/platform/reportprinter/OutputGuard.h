#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vcat {

// The files an output of the control may not write (the ledger's databases) and whom to tell
// when a dialog's choice is one of them.
struct OutputGuard {
    QStringList protectedFiles;
    std::function<void(const QString &)> refused;

    // Whether path may be written, and as a file of one of extensions (lower case, no dot; none:
    // any name); if not, refused hears why.
    bool Accepts(const QString &path, const QStringList &extensions = {}) const;
};

} // namespace vcat
