// Opens a database as another program would and prints how many categories it holds; on a
// failure prints the error number and exits 1. Run as another account by the read-only cases.
// readprobe PATH: counts once, then tries a write. readprobe PATH again: counts, waits for a
// line on stdin, counts again on the same connection.
#include "DataError.h"
#include "SqlDatabase.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

qsizetype Count(vcat::data::SqlDatabase &db)
{
    return db.OpenRecordset(QStringLiteral("select * from dsign order by isignseq"), vcat::dbOpenSnapshot)->RecordCount();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 2 && argc != 3)
        return 2;
    try {
        auto db = vcat::data::SqlDatabase::Open(QString::fromLocal8Bit(argv[1]));
        out << "rows " << Count(*db) << Qt::endl;
        if (argc == 3) {
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 2;
            out << "rows " << Count(*db) << Qt::endl;
            return 0;
        }
        try {
            db->Execute(QStringLiteral("update dsign set ctext=? where 1=0"), {QStringLiteral("x")});
            out << "write allowed" << Qt::endl;
        } catch (const vcat::DataError &e) {
            out << "write refused " << e.Number() << Qt::endl;
        }
    } catch (const vcat::DataError &e) {
        out << "error " << e.Number() << ' ' << vcat::DataErrorDetail(e) << Qt::endl;
        return 1;
    }
    return 0;
}
