#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace vcat::test {

// Sets the password variables for one case and puts the old ones back after it. The client
// library's password file is passFile (none: one that does not exist, never ~/.pgpass); its
// other sources, and the variables that fill in a server's address, are shut off unless a case
// sets one of them again with Set.
class PasswordEnvironment {
public:
    explicit PasswordEnvironment(const QByteArray &password, const QByteArray &passFile = {})
    {
        Set("VCAT_PG_PASSWORD", password);
        Set("PGPASSWORD", {});
        Set("PGPASSFILE", passFile.isEmpty() ? QByteArray("/nonexistent/pgpass") : passFile);
        Set("PGSERVICE", {});
        Set("PGSERVICEFILE", {});
        Set("PGSSLMODE", {});
        // Where the client library looks when an address leaves it open.
        for (const char *name : {"PGHOST", "PGHOSTADDR", "PGPORT", "PGUSER"})
            Set(name, {});
    }
    ~PasswordEnvironment()
    {
        // Last first: a name set twice gets its first saved value back.
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it)
            it->value.isNull() ? qunsetenv(it->name) : qputenv(it->name, it->value);
    }
    PasswordEnvironment(const PasswordEnvironment &) = delete;
    PasswordEnvironment &operator=(const PasswordEnvironment &) = delete;

    // An empty value removes the variable.
    void Set(const char *name, const QByteArray &value)
    {
        m_saved.append({name, qgetenv(name)});
        if (!qEnvironmentVariableIsSet(name))
            m_saved.last().value = QByteArray();
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }

private:
    struct Saved {
        const char *name = nullptr;
        QByteArray value; // null: the variable was not set
    };
    QList<Saved> m_saved;
};

// A private file with text, as a password or service file is kept; false when it could not be
// written.
inline bool WritePrivateFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return false;
    f.close();
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// Named servers stay named for the process: a user of its own keeps every case apart.
inline QString UniqueUser()
{
    static int n = 0;
    return QStringLiteral("operator%1").arg(++n);
}

} // namespace vcat::test
