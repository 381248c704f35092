#pragma once

#include <QByteArrayList>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace vcat::test {

// A loopback server that speaks just enough of the PostgreSQL startup protocol to ask every
// client for a clear-text password and record what arrives; it then refuses the login. It
// runs on a thread of its own, so a blocking connect in the test's thread can reach it.
class FakePgServer {
public:
    // On a free port of 127.0.0.1, or on the given loopback address and port (Port() is 0
    // when that one is taken).
    FakePgServer();
    FakePgServer(const QString &address, int port);
    ~FakePgServer();
    FakePgServer(const FakePgServer &) = delete;
    FakePgServer &operator=(const FakePgServer &) = delete;

    int Port() const { return m_port; }
    QString Host() const { return m_host; }
    // postgresql://USER@HOST:PORT/DATABASE
    QString Url(const QString &user, const QString &database = QStringLiteral("books")) const;
    // The passwords received, in order.
    QByteArrayList Passwords() const;
    // How many clients sent a startup message.
    int Startups() const { return m_startups; }

private:
    void Serve();

    QString m_host;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_startups{0};
    mutable std::mutex m_lock;
    QByteArrayList m_passwords;
    std::thread m_thread;
};

} // namespace vcat::test
