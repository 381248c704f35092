// The floor of `vcatset list`: a Qt Core program that prints the categories from one joined
// select, and loads nothing of Qt Gui or Widgets.
//   vcat_bench_floor_list URL
#include "FloorRows.h"
#include "SqlDatabase.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    auto db = vcat::data::SqlDatabase::Open(args.at(0));
    QByteArray text;
    for (const QStringList &row : vcat::bench::JoinedCategoryRows(db->Connection()))
        text += row.mid(1).join(QLatin1Char('\t')).toUtf8() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}
