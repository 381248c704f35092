#include "DriverMessages.h"

#include <QMutex>
#include <QtGlobal>

#include <atomic>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace vcat::data {

namespace {

thread_local int t_held = 0;

QMutex &HandlerLock()
{
    static QMutex lock;
    return lock;
}

int g_scopes = 0;        // under HandlerLock
int g_savedStderr = -1;  // under HandlerLock
std::atomic<QtMessageHandler> g_previous{nullptr};

void Filter(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (t_held > 0 && (type == QtWarningMsg || type == QtDebugMsg || type == QtInfoMsg))
        return;
    if (const QtMessageHandler previous = g_previous.load())
        previous(type, context, text);
}

} // namespace

DriverMessagesHeld::DriverMessagesHeld()
{
    ++t_held;
    QMutexLocker locker(&HandlerLock());
    if (g_scopes++ == 0) {
        g_previous = qInstallMessageHandler(Filter);
        // The client library writes the server's words that come between two statements
        // (FATAL: terminating connection ...) straight to stderr until a notice processor is
        // set, and the driver only hands the connection over after its own statements.
        std::fflush(stderr);
        g_savedStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (g_savedStderr >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
}

DriverMessagesHeld::~DriverMessagesHeld()
{
    {
        QMutexLocker locker(&HandlerLock());
        if (--g_scopes == 0) {
            // Someone who installed a handler of their own meanwhile keeps it.
            const QtMessageHandler current = qInstallMessageHandler(g_previous.load());
            if (current != Filter)
                qInstallMessageHandler(current);
            std::fflush(stderr);
            if (g_savedStderr >= 0) {
                ::dup2(g_savedStderr, STDERR_FILENO);
                ::close(g_savedStderr);
                g_savedStderr = -1;
            }
        }
    }
    --t_held;
}

} // namespace vcat::data
