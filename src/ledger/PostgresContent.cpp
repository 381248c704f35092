/*
 * Builds a single query, once, that returns a row when the database holds any object made after
 * initdb, and reports whether a row came back. The statement chains EXISTS tests with OR. There is
 * one test for user schemas and one for each schema-bound catalog, joined to pg_namespace so that
 * session temporary schemas drop out. There is one test for each database-wide catalog, one for
 * any large object at all, and one for any subscription of the current database.
 */
#include "PostgresContent.h"

#include <QStringList>

namespace vcat::ledger {

namespace {

// initdb makes its objects below this object id; everything made later lies above it.
const QString kFirstUserObject = QStringLiteral("16384");
// Matches the per-session schemas pg_temp_N and pg_toast_temp_N, so objects in them never count as
// user objects.
const QString kNotTemporary = QStringLiteral("n.nspname !~ '^pg_(toast_)?temp_'");

// Catalogs of objects that live in a schema: the catalog and its schema column.
const QList<std::pair<QString, QString>> kInSchema = {
    {QStringLiteral("pg_class"), QStringLiteral("relnamespace")},
    {QStringLiteral("pg_type"), QStringLiteral("typnamespace")},
    {QStringLiteral("pg_proc"), QStringLiteral("pronamespace")},
    {QStringLiteral("pg_collation"), QStringLiteral("collnamespace")},
    {QStringLiteral("pg_conversion"), QStringLiteral("connamespace")},
    {QStringLiteral("pg_operator"), QStringLiteral("oprnamespace")},
    {QStringLiteral("pg_opclass"), QStringLiteral("opcnamespace")},
    {QStringLiteral("pg_opfamily"), QStringLiteral("opfnamespace")},
    {QStringLiteral("pg_ts_config"), QStringLiteral("cfgnamespace")},
    {QStringLiteral("pg_ts_dict"), QStringLiteral("dictnamespace")},
    {QStringLiteral("pg_ts_parser"), QStringLiteral("prsnamespace")},
    {QStringLiteral("pg_ts_template"), QStringLiteral("tmplnamespace")},
    {QStringLiteral("pg_statistic_ext"), QStringLiteral("stxnamespace")},
};
// Catalogs of objects of the database outside any schema.
const QStringList kOutsideSchemas = {
    QStringLiteral("pg_extension"),  QStringLiteral("pg_language"),           QStringLiteral("pg_cast"),
    QStringLiteral("pg_event_trigger"), QStringLiteral("pg_publication"),     QStringLiteral("pg_foreign_data_wrapper"),
    QStringLiteral("pg_foreign_server"), QStringLiteral("pg_default_acl"),    QStringLiteral("pg_am"),
    QStringLiteral("pg_transform"),
};

QString Statement()
{
    QStringList any;
    // Schemas made by initdb, public among them, lie below the boundary and are not counted.
    any << QStringLiteral("SELECT 1 FROM pg_namespace n WHERE n.oid >= %1 AND %2").arg(kFirstUserObject, kNotTemporary);
    // Each object's schema is looked up, so temporary tables and their types drop out even though
    // their ids lie above the boundary.
    for (const auto &[catalog, schema] : kInSchema)
        any << QStringLiteral("SELECT 1 FROM %1 x JOIN pg_namespace n ON n.oid = x.%2 WHERE x.oid >= %3 AND %4")
                   .arg(catalog, schema, kFirstUserObject, kNotTemporary);
    // These objects belong to the database as a whole, so only the id is tested.
    for (const QString &catalog : kOutsideSchemas)
        any << QStringLiteral("SELECT 1 FROM %1 WHERE oid >= %2").arg(catalog, kFirstUserObject);
    // A large object may have any number, a low one included.
    any << QStringLiteral("SELECT 1 FROM pg_largeobject_metadata");
    // pg_subscription is shared by all databases of the cluster, so only subscriptions of this
    // database count.
    any << QStringLiteral("SELECT 1 FROM pg_subscription s JOIN pg_database d ON d.oid = s.subdbid "
                          "WHERE d.datname = current_database()");
    // With tests a, b and c this gives SELECT 1 WHERE EXISTS (a) OR EXISTS (b) OR EXISTS (c),
    // which yields one row or none.
    return QStringLiteral("SELECT 1 WHERE EXISTS (") + any.join(QStringLiteral(") OR EXISTS (")) + QLatin1Char(')');
}

} // namespace

bool PostgresHoldsUserObjects(data::SqlDatabase &db)
{
    // A function-local static is initialised once, on first call, and reused after that.
    static const QString statement = Statement();
    // A null value is read as no test matching.
    return !db.QueryValue(statement).isNull();
}

} // namespace vcat::ledger
