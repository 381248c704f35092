#pragma once

#include <QStringList>

namespace vcat::bench {

struct ChildRun {
    int exitCode = -1;
    double wallMs = 0;
};

// Runs program with args to its end, stdout and stderr to /dev/null (stderr kept when it
// fails), with extra "NAME=value" entries added to this process's environment.
ChildRun RunChild(const QString &program, const QStringList &args, const QStringList &extraEnv = {});

// Runs program like RunChild and gives its peak resident memory in MiB, measured by the small
// helper vcat_bench_peak so that none of this process's memory is counted.
double PeakMiB(const QString &program, const QStringList &args, const QStringList &extraEnv = {});

} // namespace vcat::bench
