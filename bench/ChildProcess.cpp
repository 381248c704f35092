/*
 * Starts a program with posix_spawn, its stdout sent to /dev/null, then waits for it and records
 * its wall time and exit code. PeakMiB runs the program through the helper VCAT_BENCH_PEAK. The
 * helper writes the peak figure to a file in a temporary folder, and PeakMiB reads it back.
 */
#include "ChildProcess.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QList>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace vcat::bench {

ChildRun RunChild(const QString &program, const QStringList &args, const QStringList &extraEnv)
{
    // argv points into these buffers, so they must outlive the spawn.
    QList<QByteArray> argStore{program.toLocal8Bit()};
    for (const QString &a : args)
        argStore.append(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    QList<QByteArray> envStore;
    for (const QString &e : extraEnv)
        envStore.append(e.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &e : envStore)
        envp.push_back(e.data());
    // Extra entries come before the inherited environment in envp.
    for (char **e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is redirected; stderr stays this process's own.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must be a path. On failure the result keeps
    // exitCode -1 and wallMs 0.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "vcat_bench: cannot start %s\n", argv[0]);
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A child ended by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (run.exitCode != 0)
        std::fprintf(stderr, "vcat_bench: %s ended with %d\n", argv[0], run.exitCode);
    return run;
}

double PeakMiB(const QString &program, const QStringList &args, const QStringList &extraEnv)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("peak"));
    // The helper receives the output file first, then the program and its arguments.
    RunChild(QStringLiteral(VCAT_BENCH_PEAK), QStringList{file, program} + args, extraEnv);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A missing file gives 0; otherwise the figure is divided by 1024 to give MiB.
    return f.readAll().trimmed().toDouble() / 1024.0;
}

} // namespace vcat::bench
