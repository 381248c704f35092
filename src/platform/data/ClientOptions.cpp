#include "ClientOptions.h"

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace vcat::data {

namespace {
// A value the client library rejects after it has taken every other option, the environment
// and the service file, and before it would connect: it stops there with all of them filled in.
constexpr const char *kStopBeforeConnecting = "vcat-resolve-only";
} // namespace

bool ResolveClientOptions(const ClientOptionList &given, QHash<QByteArray, QString> &resolved, QString *said)
{
    std::vector<const char *> keys, values;
    for (const auto &[key, value] : given) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    // The password file is read while the options are checked; this one no one can make.
    keys.insert(keys.end(), {"passfile", "target_session_attrs", nullptr});
    values.insert(values.end(), {"/dev/null/none", kStopBeforeConnecting, nullptr});
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectStartParams(keys.data(), values.data(), 0),
                                                            PQfinish);
    const QString words = QString::fromUtf8(PQerrorMessage(connection.get())).trimmed();
    if (said)
        *said = words;
    if (!connection || !words.contains(QLatin1String(kStopBeforeConnecting)))
        return false;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfo(connection.get()), PQconninfoFree);
    resolved.clear();
    for (const PQconninfoOption *o = options.get(); o && o->keyword; ++o)
        resolved.insert(QByteArray(o->keyword), o->val ? QString::fromUtf8(o->val) : QString());
    return true;
}

bool ParseClientUri(const QByteArray &uri, QHash<QByteArray, QString> &given, QString *said)
{
    char *error = nullptr;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfoParse(uri.constData(), &error),
                                                                        PQconninfoFree);
    if (said)
        *said = error ? QString::fromUtf8(error).trimmed() : QString();
    PQfreemem(error);
    if (!options)
        return false;
    given.clear();
    for (const PQconninfoOption *o = options.get(); o->keyword; ++o) {
        if (o->val)
            given.insert(QByteArray(o->keyword), QString::fromUtf8(o->val));
    }
    return true;
}

} // namespace vcat::data
