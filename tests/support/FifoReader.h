#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace vcat::test {

// Reads a FIFO that it opened before any writer came: everything until the writer closes it.
// Take() once the writer is done: a FIFO that never saw a writer (it was replaced) gives nothing.
class FifoReader {
public:
    explicit FifoReader(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
        if (::pipe2(m_stop, O_CLOEXEC) != 0)
            m_stop[0] = m_stop[1] = -1;
        m_thread = std::thread([this] {
            if (m_fd < 0 || m_stop[0] < 0)
                return;
            pollfd waiting[2] = {{m_fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
            ::poll(waiting, 2, -1); // data, a writer that came and went, or the end of the run
            if (waiting[0].revents == 0)
                return;
            ::fcntl(m_fd, F_SETFL, 0);
            char buffer[8192];
            ssize_t n;
            while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0)
                m_got.append(buffer, n);
        });
    }
    ~FifoReader()
    {
        Take();
        for (const int fd : {m_fd, m_stop[0], m_stop[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    QByteArray Take()
    {
        if (m_thread.joinable()) {
            if (m_stop[1] >= 0)
                [[maybe_unused]] const ssize_t told = ::write(m_stop[1], "x", 1);
            m_thread.join();
        }
        return m_got;
    }

private:
    int m_fd;
    int m_stop[2] = {-1, -1};
    QByteArray m_got;
    std::thread m_thread;
};

} // namespace vcat::test
