#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace vcat::test {

// Stands at the writing end of a FIFO while it lives: each reader that opens it gets an end of
// file at once, so a program that wrongly reads the FIFO ends (with whatever it makes of an
// empty file) instead of waiting for ever.
class FifoEnds {
public:
    explicit FifoEnds(const QString &path) : m_path(QFile::encodeName(path))
    {
        m_thread = std::thread([this] {
            for (;;) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC); // waits for a reader
                if (fd < 0)
                    return;
                ::close(fd);
                if (m_stop)
                    return;
            }
        });
    }
    ~FifoEnds()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            // A reader of our own lets the waiting open return; kept open until the thread is
            // gone, so that it cannot wait again.
            const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            m_thread.join();
            if (fd >= 0)
                ::close(fd);
        }
    }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace vcat::test
