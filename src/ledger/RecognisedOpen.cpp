/*
 * Opens a database only after a caller-given test accepts it, and otherwise throws a NotFound
 * DataError naming the database.
 */
#include "RecognisedOpen.h"

#include "ConnectionUrl.h"

namespace vcat::ledger {

namespace {

[[noreturn]] void NotRecognised(const data::SqlDatabase &db, const QString &notWhat)
{
    throw DataError(DataErrorNumber::NotFound, db.DisplayUrl() + QLatin1Char(' ') + notWhat);
}

} // namespace

std::shared_ptr<data::SqlDatabase> OpenRecognised(const QString &url, bool (*recognise)(data::SqlDatabase &),
                                                  const QString &notWhat)
{
    // A SQLite file is tested twice: first on a look-only connection, then again on the real one.
    if (data::ConnectionUrl::Parse(url).engine == data::Engine::Sqlite) {
        auto look = data::SqlDatabase::OpenToLook(url);
        if (!recognise(*look))
            NotRecognised(*look, notWhat);
    }
    auto db = data::SqlDatabase::Open(url);
    if (!recognise(*db))
        NotRecognised(*db, notWhat);
    return db;
}

} // namespace vcat::ledger
