/*
 * Runs the built vcatset program as a child process for the tests and gathers its exit code and
 * output. Start and StartAsAnotherAccount go through Run, which pairs Launch (environment,
 * optional wrapper, start) with Finish (wait, then collect). A test that must act while the
 * program runs calls Launch and Finish itself. Environment and InitLedger prepare runs: an
 * offscreen, self-closing setup and a new ledger made through the init command.
 */
#include "HostRun.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <unistd.h>

namespace vcat::test {
namespace {

QStringList Lines(const QByteArray &bytes)
{
    // Empty lines are dropped, so a trailing newline adds no empty entry to out or err.
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

HostRun Run(const QStringList &wrapper, const QStringList &args, const QProcessEnvironment &env,
            const QString &workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    HostRun::Launch(process, args, env, wrapper);
    return HostRun::Finish(process);
}

} // namespace

QStringList HostRun::Windows() const { return out.filter(QRegularExpression(QStringLiteral("^autoclose: "))); }

void HostRun::Launch(QProcess &process, const QStringList &args, const QProcessEnvironment &env,
                     const QStringList &wrapper)
{
    process.setProcessEnvironment(env);
    // The wrapper's words come first, so a wrapper such as runuser receives the program as its
    // argument; with no wrapper the program itself is the command started.
    const QStringList command = wrapper + QStringList{QStringLiteral(VCATSET_EXE)} + args;
    process.start(command.first(), command.mid(1));
}

HostRun HostRun::Finish(QProcess &process)
{
    HostRun run;
    // A window that never closes would hang the run; this bound only ends such a run.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        run.err << QStringLiteral("did not finish");
        return run;
    }
    // A crash or a kill reports -1 instead of an exit code, so a test never mistakes it for a real
    // exit status.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.outBytes = process.readAllStandardOutput();
    run.out = Lines(run.outBytes);
    run.errBytes = process.readAllStandardError();
    run.err = Lines(run.errBytes).filter(QRegularExpression(QStringLiteral("^vcatset")));
    return run;
}

HostRun HostRun::Start(const QStringList &args, const QProcessEnvironment &env, const QString &workingDirectory)
{
    return Run({}, args, env, workingDirectory);
}

HostRun HostRun::StartAsAnotherAccount(const QStringList &args, const QProcessEnvironment &env)
{
    // Without root there is no other account to switch to, so the run is an ordinary one.
    if (::geteuid() != 0)
        return Start(args, env);
    return Run({QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")}, args, env, {});
}

QProcessEnvironment HostRun::Environment(const QString &dataHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VCAT_AUTOCLOSE_MS"), QStringLiteral("200"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return env;
}

QString HostRun::InitLedger(const QString &engine, const QString &name, const QString &demo, const QString &folder,
                            const QProcessEnvironment &env)
{
    QString url;
    if (engine == QLatin1String("sqlite")) {
        url = QStringLiteral("sqlite:") + QDir(folder).filePath(name + QStringLiteral(".sqlite"));
    } else {
        QUrl pg(qEnvironmentVariable("VCAT_TEST_PG_URL"));
        // The database name carries this test process's pid, e.g. pid 4321 and name populated give
        // /vcat_4321_populated, so test processes running side by side never share a ledger.
        pg.setPath(QStringLiteral("/vcat_%1_%2").arg(QCoreApplication::applicationPid()).arg(name));
        url = pg.toString();
    }
    QStringList args{QStringLiteral("init"), QStringLiteral("--ledger"), url};
    if (!demo.isEmpty())
        args << QStringLiteral("--demo") << demo;
    const HostRun init = Start(args, env);
    if (init.exitCode != 0)
        qWarning() << init.err;
    // The caller gets an empty string on failure; the warning above shows vcatset's own stderr
    // lines.
    return init.exitCode == 0 ? url : QString();
}

} // namespace vcat::test
