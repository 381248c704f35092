/*
 * Runs one left-joined select ordered by position and id and folds it into one row per category:
 * id, sign, text, type and comma-joined codes.
 */
#include "FloorRows.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace vcat::bench {

QList<QStringList> JoinedCategoryRows(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // On failure the error is printed and the loop below gets no rows, so the result is empty.
    if (!q.exec(QStringLiteral("select d.i_id, d.csign, d.ctext, d.itype, s.ccode from dsign d left join dsigns s "
                               "on s.csign = d.csign and d.itype between 1 and 4 order by d.isignseq, d.i_id")))
        std::fprintf(stderr, "vcat_bench: %s\n", qPrintable(q.lastError().text()));
    QList<QStringList> rows;
    qlonglong last = -1;
    while (q.next()) {
        const qlonglong id = q.value(0).toLongLong();
        // Rows of one category are adjacent because the id is in the sort key, so a new id starts
        // a new row.
        if (id != last) {
            rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), {}});
            last = id;
        }
        // A null code, from a category without codes or outside types 1 to 4, reads as empty and
        // leaves the column unchanged.
        const QString code = q.value(4).toString();
        QString &codes = rows.last()[4];
        codes = codes.isEmpty() ? code : codes + QLatin1Char(',') + code;
    }
    return rows;
}

} // namespace vcat::bench
