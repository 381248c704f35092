#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace vcat::test {

// One run of the built vcatset program, offscreen, with every window closing itself.
struct HostRun {
    int exitCode = -1;
    QStringList out; // stdout lines
    QByteArray outBytes; // stdout as written
    QStringList err; // stderr lines from vcatset itself (Qt's own notices dropped)
    QByteArray errBytes; // stderr as written, Qt's notices included

    // The windows reported by the automation hook, one "autoclose: ..." line each.
    QStringList Windows() const;

    // workingDirectory empty: the test's own.
    static HostRun Start(const QStringList &args, const QProcessEnvironment &env, const QString &workingDirectory = {});
    // Starts vcatset without waiting, for a test that acts while it runs; wrapper (e.g.
    // runuser or unshare with their arguments) runs it. Finish waits for it and collects it.
    static void Launch(QProcess &process, const QStringList &args, const QProcessEnvironment &env,
                       const QStringList &wrapper = {});
    static HostRun Finish(QProcess &process);
    // As another account would run it: under root as nobody (permissions bind every account
    // but root's), as this account otherwise.
    static HostRun StartAsAnotherAccount(const QStringList &args, const QProcessEnvironment &env);
    // Offscreen, windows closing after a short while, a data folder of the test's own.
    static QProcessEnvironment Environment(const QString &dataHome);

    // A new ledger made through "vcatset init", with the demo of the kind ("empty",
    // "populated") or none: on "sqlite" a file named name in folder, on "postgresql" a
    // database named after name and this process on the test server. Empty when init failed.
    static QString InitLedger(const QString &engine, const QString &name, const QString &demo,
                              const QString &folder, const QProcessEnvironment &env);
};

} // namespace vcat::test
