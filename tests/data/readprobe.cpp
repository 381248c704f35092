// Opens a database as another program would and prints how many categories it holds; on a
// failure prints the error number and exits 1. Run as another account by the read-only cases.
#include "DataError.h"
#include "SqlDatabase.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 2)
        return 2;
    try {
        auto db = vcat::data::SqlDatabase::Open(QString::fromLocal8Bit(argv[1]));
        auto rs = db->OpenRecordset(QStringLiteral("select * from dsign order by isignseq"), vcat::dbOpenSnapshot);
        out << "rows " << rs->RecordCount() << Qt::endl;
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
