/*
 * Runs a throwaway PostgreSQL server for one test: the constructor finds the newest installed
 * server tools, picks a loopback port, prepares data and socket folders inside a temporary
 * directory and runs initdb there. Start and Stop drive pg_ctl through Run, which starts each tool
 * as the postgres account when the process is root and waits for it under a time limit. m_problem
 * holds the first setup failure, and Start refuses to run while it is set. The destructor stops
 * the server before the temporary directory is removed.
 */
#include "PrivatePostgres.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

#include <unistd.h>

namespace vcat::test {
namespace {

// As scripts/with-test-postgres finds them: the newest /usr/lib/postgresql/*/bin.
QString ServerBinaries()
{
    // Numeric collation sorts "9.6", "14", "16" as numbers, so the reverse walk below tries 16
    // first; an empty string means no version holds both initdb and pg_ctl.
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString bin = lib.filePath(*it + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

int FreePort()
{
    // Listening on port 0 lets the system choose a free port. The probe closes when it goes out of
    // scope, so the port is free again for the server; 0 comes back when listening fails.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

PrivatePostgres::PrivatePostgres()
{
    m_bin = ServerBinaries();
    if (m_bin.isEmpty()) {
        m_problem = QStringLiteral("PostgreSQL server binaries not found under /usr/lib/postgresql");
        return;
    }
    m_port = FreePort();
    // As root, each tool runs under the postgres account, because initdb refuses to run as root.
    m_asPostgres = ::geteuid() == 0;
    // Opens the temporary folder to group and others so the postgres account can reach data and
    // sock inside it.
    QFile::setPermissions(m_work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                             | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char *dir : {"data", "sock"}) {
        const QString path = m_work.filePath(QLatin1String(dir));
        // install -d creates the folder already owned by postgres, so the server can write there
        // when it runs as that account.
        const bool made = m_asPostgres
            ? QProcess::execute(QStringLiteral("install"), {"-d", "-o", "postgres", "-g", "postgres", path}) == 0
            : QDir().mkpath(path);
        if (!made) {
            m_problem = QStringLiteral("cannot make %1").arg(path);
            return;
        }
    }
    // Trust authentication and superuser postgres are what let Url connect with no password.
    if (!Run(QStringLiteral("initdb"), {"-D", m_work.filePath("data"), "-A", "trust", "-U", "postgres", "-E", "UTF8",
                                        "--locale=C.UTF-8"}))
        m_problem = QStringLiteral("initdb failed");
}

// Runs before m_work is destroyed, so the server is down before its folder is deleted.
PrivatePostgres::~PrivatePostgres() { Stop(); }

bool PrivatePostgres::Run(const QString &tool, const QStringList &args)
{
    QProcess p;
    const QString program = m_bin + QLatin1Char('/') + tool;
    if (m_asPostgres)
        p.start(QStringLiteral("runuser"), QStringList{"-u", "postgres", "--", program} + args);
    else
        p.start(program, args);
    // Only a bound against a tool that never returns; a start or stop takes seconds.
    if (!p.waitForFinished(120000)) {
        // Kills the process and waits again so it is reaped before returning failure.
        p.kill();
        p.waitForFinished();
        return false;
    }
    // Counts as success only when the tool exited on its own with code 0; a crash or a nonzero
    // code is false.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PrivatePostgres::Start()
{
    if (!Available())
        return false;
    // A second Start on a running server does nothing and reports success.
    if (m_running)
        return true;
    // The socket goes to the private sock folder and TCP listens on loopback only; fsync=off
    // trades durability for speed.
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                                .arg(m_port)
                                .arg(m_work.filePath("sock"));
    // -w makes pg_ctl return only once the server accepts connections, so m_running is true only
    // for a server that is ready.
    m_running = Run(QStringLiteral("pg_ctl"), {"-D", m_work.filePath("data"), "-l", m_work.filePath("sock/server.log"),
                                               "-w", "-o", options, "start"});
    return m_running;
}

bool PrivatePostgres::Stop()
{
    if (!m_running)
        return true;
    // When the stop fails, m_running stays true, so a later Stop or the destructor tries again.
    m_running = !Run(QStringLiteral("pg_ctl"), {"-D", m_work.filePath("data"), "-m", "immediate", "-w", "stop"});
    return !m_running;
}

QString PrivatePostgres::Url(const QString &database) const
{
    return QStringLiteral("postgresql://postgres@127.0.0.1:%1/%2").arg(m_port).arg(database);
}

} // namespace vcat::test
