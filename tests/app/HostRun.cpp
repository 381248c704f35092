#include "HostRun.h"

#include <QProcess>
#include <QRegularExpression>

namespace vcat::test {
namespace {

QStringList Lines(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

QStringList HostRun::Windows() const { return out.filter(QRegularExpression(QStringLiteral("^autoclose: "))); }

HostRun HostRun::Start(const QStringList &args, const QProcessEnvironment &env, const QString &workingDirectory)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(VCATSET_EXE), args);
    HostRun run;
    // A window that never closes would hang the run; this bound only ends such a run.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        run.err << QStringLiteral("did not finish");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.outBytes = process.readAllStandardOutput();
    run.out = Lines(run.outBytes);
    run.err = Lines(process.readAllStandardError()).filter(QRegularExpression(QStringLiteral("^vcatset")));
    return run;
}

QProcessEnvironment HostRun::Environment(const QString &dataHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VCAT_AUTOCLOSE_MS"), QStringLiteral("200"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    return env;
}

} // namespace vcat::test
