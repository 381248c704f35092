// The floor of the editor: the categories in a bare dialog, shown for MS milliseconds.
//   vcat_bench_floor dialog URL MS
#include "BareEditor.h"
#include "SqlDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || args.at(0) != QLatin1String("dialog"))
        return 2;
    auto db = vcat::data::SqlDatabase::Open(args.at(1));
    auto dialog = vcat::bench::OpenBareEditor(db->Connection());
    QTimer::singleShot(args.value(2).toInt(), dialog.get(), &QDialog::reject);
    QObject::connect(dialog.get(), &QDialog::finished, &app, &QApplication::quit);
    return app.exec();
}
