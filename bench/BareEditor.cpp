#include "BareEditor.h"

#include <QDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace vcat::bench {

QList<QStringList> JoinedCategoryRows(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select d.i_id, d.csign, d.ctext, d.itype, s.ccode from dsign d left join dsigns s "
                               "on s.csign = d.csign and d.itype between 1 and 4 order by d.isignseq, d.i_id")))
        std::fprintf(stderr, "vcat_bench: %s\n", qPrintable(q.lastError().text()));
    QList<QStringList> rows;
    qlonglong last = -1;
    while (q.next()) {
        const qlonglong id = q.value(0).toLongLong();
        if (id != last) {
            rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), {}});
            last = id;
        }
        const QString code = q.value(4).toString();
        QString &codes = rows.last()[4];
        codes = codes.isEmpty() ? code : codes + QLatin1Char(',') + code;
    }
    return rows;
}

std::unique_ptr<QDialog> OpenBareEditor(const QSqlDatabase &db)
{
    auto dialog = std::make_unique<QDialog>();
    auto *table = new QTableWidget(dialog.get());
    auto *layout = new QVBoxLayout(dialog.get());
    layout->addWidget(table);
    const QList<QStringList> rows = JoinedCategoryRows(db);
    table->setColumnCount(5);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 5; ++c)
            table->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    }
    dialog->resize(800, 600);
    dialog->show();
    return dialog;
}

} // namespace vcat::bench
