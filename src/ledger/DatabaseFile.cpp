/*
 * Turns a SQLite connection's database name into its file path; other engines and in-memory
 * databases give an empty string.
 */
#include "DatabaseFile.h"

#include <QUrl>

namespace vcat::ledger {

QString SqliteFileOf(const data::SqlDatabase &db)
{
    if (db.engine() != data::Engine::Sqlite)
        return {};
    QString name = db.Connection().databaseName();
    // For example "file:/tmp/a%20b.db?mode=ro" becomes "/tmp/a b.db": the prefix and options are
    // dropped, then escapes are decoded.
    if (name.startsWith(QLatin1String("file:")))
        name = QUrl::fromPercentEncoding(name.mid(5).section(QLatin1Char('?'), 0, 0).toUtf8());
    return name == QLatin1String(":memory:") ? QString() : name;
}

} // namespace vcat::ledger
