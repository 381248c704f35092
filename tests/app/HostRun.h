#pragma once

#include <QProcessEnvironment>
#include <QStringList>

namespace vcat::test {

// One run of the built vcatset program, offscreen, with every window closing itself.
struct HostRun {
    int exitCode = -1;
    QStringList out; // stdout lines
    QByteArray outBytes; // stdout as written
    QStringList err; // stderr lines from vcatset itself (Qt's own notices dropped)

    // The windows reported by the automation hook, one "autoclose: ..." line each.
    QStringList Windows() const;

    // workingDirectory empty: the test's own.
    static HostRun Start(const QStringList &args, const QProcessEnvironment &env, const QString &workingDirectory = {});
    // Offscreen, windows closing after a short while, a data folder of the test's own.
    static QProcessEnvironment Environment(const QString &dataHome);
};

} // namespace vcat::test
