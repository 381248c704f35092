// The floor programs of the benchmarks:
//   vcat_bench_floor list URL         prints the categories from one joined select
//   vcat_bench_floor dialog URL MS    shows them in a bare dialog for MS milliseconds
#include "BareEditor.h"
#include "SqlDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    auto db = vcat::data::SqlDatabase::Open(args.at(1));
    if (args.at(0) == QLatin1String("list")) {
        for (const QStringList &row : vcat::bench::JoinedCategoryRows(db->Connection()))
            std::printf("%s\n", row.mid(1).join(QLatin1Char('\t')).toUtf8().constData());
        return 0;
    }
    auto dialog = vcat::bench::OpenBareEditor(db->Connection());
    QTimer::singleShot(args.value(2).toInt(), dialog.get(), &QDialog::reject);
    QObject::connect(dialog.get(), &QDialog::finished, &app, &QApplication::quit);
    return app.exec();
}
