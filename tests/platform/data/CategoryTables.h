#pragma once

#include "SqlDatabase.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace vcat::test {

// The two category tables as the ledger lays them out, plus a tiny parent/child pair whose
// foreign key refuses deleting a referenced parent.
struct CategoryTables {
    explicit CategoryTables(std::shared_ptr<vcat::data::SqlDatabase> database) : db(std::move(database))
    {
        const QString key = vcat::data::GeneratedKeyColumn(db->engine());
        db->Execute(QStringLiteral("CREATE TABLE dsign (i_id %1, cSign VARCHAR(2) NOT NULL UNIQUE, "
                                   "isignseq INTEGER, ctext VARCHAR(60), itype SMALLINT)").arg(key));
        db->Execute(QStringLiteral("CREATE TABLE dsigns (i_id %1, cSign VARCHAR(2), cCode VARCHAR(40))").arg(key));
        db->Execute(QStringLiteral("CREATE TABLE parent (i_id %1, code VARCHAR(10) NOT NULL UNIQUE)").arg(key));
        db->Execute(QStringLiteral("CREATE TABLE child (i_id %1, code VARCHAR(10) REFERENCES parent(code))").arg(key));
    }

    // Inserts a category and gives its generated id.
    qlonglong Add(const QString &sign, int seq, const QVariant &text, const QVariant &type = {})
    {
        db->Execute(QStringLiteral("insert into dsign (csign, isignseq, ctext, itype) values (?,?,?,?)"),
                    {sign, seq, text, type});
        return db->QueryValue(QStringLiteral("select i_id from dsign where csign=?"), {sign}).toLongLong();
    }
    qlonglong Count(const QString &table)
    {
        return db->QueryValue(QStringLiteral("select count(*) from ") + table).toLongLong();
    }

    std::shared_ptr<vcat::data::SqlDatabase> db;
};

} // namespace vcat::test
