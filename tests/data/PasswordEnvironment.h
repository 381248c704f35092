#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace vcat::test {

// Sets the password variables for one case and puts the old ones back after it; the client
// library's own password sources are shut off so that only ours can send anything.
class PasswordEnvironment {
public:
    PasswordEnvironment(const QByteArray &password, const QByteArray &passFile)
    {
        Set("VCAT_PG_PASSWORD", password);
        Set("VCAT_PG_PASSFILE", passFile);
        Set("PGPASSWORD", {});
        Set("PGPASSFILE", "/nonexistent/pgpass");
    }
    ~PasswordEnvironment()
    {
        for (const auto &[name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    PasswordEnvironment(const PasswordEnvironment &) = delete;
    PasswordEnvironment &operator=(const PasswordEnvironment &) = delete;

private:
    void Set(const char *name, const QByteArray &value)
    {
        m_saved[m_count++] = {name, qgetenv(name)};
        value.isEmpty() ? qunsetenv(name) : qputenv(name, value);
    }

    struct Saved {
        const char *name = nullptr;
        QByteArray value;
    };
    Saved m_saved[4];
    int m_count = 0;
};

} // namespace vcat::test
