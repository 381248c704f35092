#pragma once

#include "SqlDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vcat::test {

// One category as stored in dsign; id 0 lets the ledger give one.
struct StoredCategory {
    int id;
    QString sign;
    QString name;
    QVariant type; // itype; a null QVariant is Null
    int seq;
};

// Writes the categories as they stand, around the component.
inline void StoreCategories(data::SqlDatabase &db, const QList<StoredCategory> &categories)
{
    bool ownIds = false;
    for (const StoredCategory &c : categories) {
        if (c.id != 0) {
            db.Execute(QStringLiteral("insert into dsign (i_id, cSign, ctext, itype, isignseq) values (?, ?, ?, ?, ?)"),
                       {c.id, c.sign, c.name, c.type, c.seq});
            ownIds = true;
        } else {
            db.Execute(QStringLiteral("insert into dsign (cSign, ctext, itype, isignseq) values (?, ?, ?, ?)"),
                       {c.sign, c.name, c.type, c.seq});
        }
    }
    // Ids given by hand do not move PostgreSQL's identity: the next category the editor adds
    // must not be handed one of them.
    if (db.engine() == data::Engine::Postgres && ownIds)
        db.Execute(QStringLiteral("select setval(pg_get_serial_sequence('dsign', 'i_id'), (select max(i_id) from dsign))"));
}

inline void StoreCodes(data::SqlDatabase &db, const QString &sign, const QStringList &codes)
{
    for (const QString &code : codes)
        db.Execute(QStringLiteral("insert into dsigns (cSign, cCode) values (?, ?)"), {sign, code});
}

} // namespace vcat::test
