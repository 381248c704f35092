/*
 * Implements the fake server. The constructor starts a thread that listens and returns the bound
 * port through a promise, so construction ends only once the port is known. Clients are served one
 * at a time: encryption requests get "N", the startup message is read and counted, a clear-text
 * password is asked for and stored, and then an error ends the connection. Every wait is capped at
 * kWaitMs so the thread sees m_stop soon; m_passwords is shared with Passwords() under m_lock.
 */
#include "FakePgServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <future>

namespace vcat::test {

namespace {

// Upper bound on each blocking wait, so m_stop is checked at least this often.
constexpr int kWaitMs = 100;
constexpr quint32 kSslRequest = 80877103;
constexpr quint32 kGssRequest = 80877104;

// Reads exactly n bytes, or gives an empty array when the client goes away first.
QByteArray ReadExactly(QTcpSocket &s, qint64 n, const std::atomic<bool> &stop)
{
    QByteArray data;
    while (data.size() < n && !stop) {
        // A timeout on a live socket loops to check m_stop again; a dropped socket gives up at
        // once.
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(kWaitMs)) {
            if (s.state() != QAbstractSocket::ConnectedState)
                return {};
            continue;
        }
        data += s.read(n - data.size());
    }
    // Stopping mid-read also gives an empty array; partial data is never returned.
    return data.size() == n ? data : QByteArray();
}

quint32 Be32(const QByteArray &b, int at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

QByteArray Message(char type, const QByteArray &body)
{
    QByteArray m(1, type);
    char len[4];
    // The length counts itself but not the type byte: a 4-byte body gives length 8 and a 9-byte
    // message.
    qToBigEndian<quint32>(quint32(body.size() + 4), len);
    m.append(len, 4);
    return m + body;
}

} // namespace

FakePgServer::FakePgServer() : FakePgServer(QStringLiteral("127.0.0.1"), 0)
{
}

FakePgServer::FakePgServer(const QString &address, int wanted) : m_host(address)
{
    std::promise<int> port;
    auto ready = port.get_future();
    m_thread = std::thread([this, &port, wanted] {
        QTcpServer server;
        server.listen(QHostAddress(m_host), quint16(wanted));
        // A failed listen reports port 0, which Port() then shows.
        port.set_value(server.serverPort());
        while (!m_stop) {
            if (!server.waitForNewConnection(kWaitMs))
                continue;
            std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
            while (client && !m_stop) {
                const QByteArray head = ReadExactly(*client, 8, m_stop);
                if (head.isEmpty())
                    break;
                const quint32 length = Be32(head, 0);
                const quint32 code = Be32(head, 4);
                // Such a request is exactly 8 bytes, so the head is all of it; the client then
                // sends its real startup on the same connection.
                if (length == 8 && (code == kSslRequest || code == kGssRequest)) {
                    client->write("N"); // no encryption: go on in the clear
                    client->flush();
                    continue;
                }
                // For a length of 40 the remaining 32 bytes are read; lengths over 10000 or a
                // short read drop the client uncounted.
                if (length < 8 || length > 10000 || ReadExactly(*client, length - 8, m_stop).size() != qsizetype(length - 8))
                    break;
                // Counted before the password exchange, so a client that leaves at the password
                // prompt still counts.
                ++m_startups;
                QByteArray ask(4, '\0');
                qToBigEndian<quint32>(3, ask.data()); // clear-text password, please
                client->write(Message('R', ask));
                client->flush();
                const QByteArray reply = ReadExactly(*client, 5, m_stop);
                if (reply.size() == 5 && reply.at(0) == 'p') {
                    // The length includes its own 4 bytes, so the body is length minus 4.
                    const QByteArray body = ReadExactly(*client, Be32(reply, 1) - 4, m_stop);
                    std::lock_guard<std::mutex> guard(m_lock);
                    m_passwords << QByteArray(body.constData()); // up to the terminating zero
                }
                QByteArray error;
                for (const char *field : {"SFATAL", "C28P01", "Mpassword authentication failed"})
                    error.append(field).append('\0');
                client->write(Message('E', error.append('\0')));
                client->flush();
                // Lets the error reach the client before the socket is destroyed at the break.
                if (client->state() == QAbstractSocket::ConnectedState)
                    client->waitForBytesWritten(kWaitMs);
                break;
            }
        }
    });
    // Blocks until the thread has bound its socket.
    m_port = ready.get();
}

FakePgServer::~FakePgServer()
{
    // Each wait in the thread ends within kWaitMs, so the join returns soon after.
    m_stop = true;
    m_thread.join();
}

QString FakePgServer::Url(const QString &user, const QString &database) const
{
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, m_host).arg(m_port).arg(database);
}

QByteArrayList FakePgServer::Passwords() const
{
    // Returns a copy under the lock because the server thread may be appending.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_passwords;
}

} // namespace vcat::test
