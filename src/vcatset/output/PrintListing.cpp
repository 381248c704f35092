#include "PrintListing.h"

#include "LimitType.h"
#include "ReportGrid.h"
#include "Texts.h"
#include "basVcat.h"

#include <QHash>
#include <QStringList>

namespace vcat {

namespace {

constexpr int kHeaderHeight = 600; // twips
constexpr int kRowHeight = 320;    // twips
constexpr int kCentred = 4;
constexpr int kLeftCentred = 1;

QString FieldText(const Recordset &rs, const QString &name) { return rs.Fields(name).Value.toString(); }

// Every sign's restricted codes in ascending code order as the database sorts them, each
// preceded by a comma (the cell is the text without its first character): one read serves the
// whole listing.
QHash<QString, QString> SortedCodesBySign(Database &db)
{
    QHash<QString, QString> codes;
    auto rs = db.OpenRecordset(QStringLiteral("select csign, ccode from dsigns order by ccode"), dbOpenSnapshot);
    if (rs->RecordCount() > 0) {
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            codes[FieldText(*rs, QStringLiteral("csign"))] += QLatin1Char(',') + FieldText(*rs, QStringLiteral("ccode"));
    }
    rs->Close();
    return codes;
}

} // namespace

void FillPrintGrid(ReportGrid &grdPrint)
{
    grdPrint.SetRows(0);
    grdPrint.SetCols(4);
    grdPrint.SetRows(1);
    const QStringList headers{QStringLiteral("类别字"), QStringLiteral("类别名称"), QStringLiteral("限制类型"),
                              QStringLiteral("限制科目")};
    const int widths[] = {1000, 2000, 2000, 5000};
    for (int c = 0; c < 4; ++c) {
        grdPrint.SetTextMatrix(0, c, headers.at(c));
        grdPrint.SetColWidth(c, widths[c]);
        grdPrint.SetColAlignment(c, c == 0 ? kCentred : kLeftCentred);
    }
    grdPrint.SetRowHeight(0, kHeaderHeight);

    auto db = basVcat::gLedger()->LedgerDatabase();
    auto rs = db->OpenRecordset(QStringLiteral("select * from dsign order by isignseq"), dbOpenSnapshot);
    if (rs->RecordCount() == 0) {
        rs->Close();
        return;
    }
    const QHash<QString, QString> codes = SortedCodesBySign(*db);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QVariant itype = rs->Fields(QStringLiteral("itype")).Value;
        const QString sign = FieldText(*rs, QStringLiteral("cSign"));
        QStringList cells{sign, FieldText(*rs, QStringLiteral("ctext"))};
        if (itype.isNull() || itype.toLongLong() == NoLimit)
            cells << NoLimitTypeText() << QString();
        else
            cells << PrintLimitTypeText(itype) << codes.value(sign).mid(1);
        // Cell by cell: a TAB stored in a name must not split it into two cells.
        grdPrint.AddItem(cells);
        grdPrint.SetRowHeight(grdPrint.Rows() - 1, kRowHeight);
    }
    rs->Close();
}

} // namespace vcat
