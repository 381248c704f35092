#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vcat::test {

// A PostgreSQL server of one test's own, which the test may stop and start again while other
// suites keep using the shared test server. initdb into a temporary folder, a free loopback
// port, a unix socket in the same folder; run as the postgres account when started as root.
// Stopped ("immediate", as a crash or a pulled cable would) and removed when it goes.
class PrivatePostgres {
public:
    PrivatePostgres();
    ~PrivatePostgres();

    // False when the server binaries are missing or initdb failed; Problem() says why.
    bool Available() const { return m_problem.isEmpty(); }
    QString Problem() const { return m_problem; }

    bool Start();
    // pg_ctl stop -m immediate: every session ends at once, without a goodbye.
    bool Stop();

    // postgresql://postgres@127.0.0.1:PORT/database
    QString Url(const QString &database = QStringLiteral("postgres")) const;

private:
    bool Run(const QString &tool, const QStringList &args);

    QTemporaryDir m_work;
    QString m_bin;
    QString m_problem;
    int m_port = 0;
    bool m_asPostgres = false;
    bool m_running = false;
};

} // namespace vcat::test

// At the top of a test function: leaves it when there is no private server (failed under CI,
// skipped otherwise).
#define VCAT_REQUIRE_PRIVATE_POSTGRES(server)                                                      \
    do {                                                                                           \
        if (!(server).Available()) {                                                               \
            if (qEnvironmentVariableIsSet("CI"))                                                   \
                QFAIL(qPrintable((server).Problem()));                                             \
            QSKIP(qPrintable((server).Problem()));                                                 \
        }                                                                                          \
    } while (false)
