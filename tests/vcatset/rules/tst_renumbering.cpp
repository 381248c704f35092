#include "CategoryStore.h"
#include "StorageFixture.h"

#include <QTest>

using namespace vcat;
using vcat::data::Engine;
using vcat::test::EngineName;
using vcat::test::StorageFixture;
using vcat::test::TestEngines;

namespace {

// Notes every row an UPDATE touches in dsign and GL_accvouch, even one written with the value
// it already held, as "table:sign".
void NoteWrites(data::SqlDatabase &db)
{
    db.Execute(QStringLiteral("create table written (what varchar(40))"));
    if (db.engine() == Engine::Postgres) {
        db.Execute(QStringLiteral("create function note_written() returns trigger language plpgsql as "
                                  "'begin insert into written values (TG_ARGV[0] || '':'' || new.csign); "
                                  "return new; end'"));
        for (const char *table : {"dsign", "GL_accvouch"})
            db.Execute(QStringLiteral("create trigger %1_written after update on %1 for each row "
                                      "execute function note_written('%1')")
                           .arg(QString::fromLatin1(table)));
        return;
    }
    for (const char *table : {"dsign", "GL_accvouch"})
        db.Execute(QStringLiteral("create trigger %1_written after update on %1 begin "
                                  "insert into written values ('%1:' || new.csign); end")
                       .arg(QString::fromLatin1(table)));
}

} // namespace

// The renumbering at the editor's close writes only the rows whose position changes, and
// leaves the same end state as rewriting every row.
class TestRenumbering : public QObject {
    Q_OBJECT

private slots:
    void writesOnlyWhatChanges_data();
    void writesOnlyWhatChanges();
};

void TestRenumbering::writesOnlyWhatChanges_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QStringList>("order");      // signs in their new display order
    QTest::addColumn<QVariantList>("staleLine");  // a line of category C with this copy of the order
    QTest::addColumn<QStringList>("written");    // rows touched, sorted
    QTest::addColumn<QStringList>("vouchers");   // sign and order copy of every line, by id

    const QVariant none;
    for (Engine e : TestEngines()) {
        const QString n = EngineName(e) + QStringLiteral(": ");
        // Categories A, B, C, D at positions 1 to 4, two lines each, copies up to date.
        QTest::newRow(qPrintable(n + "swap of two adjacent categories writes their rows only"))
            << e << QStringList{"A", "C", "B", "D"} << QVariantList{}
            << QStringList{"GL_accvouch:B", "GL_accvouch:B", "GL_accvouch:C", "GL_accvouch:C", "dsign:B", "dsign:C"}
            << QStringList{"A1", "A1", "B3", "B3", "C2", "C2", "D4", "D4"};
        QTest::newRow(qPrintable(n + "same order writes nothing"))
            << e << QStringList{"A", "B", "C", "D"} << QVariantList{} << QStringList{}
            << QStringList{"A1", "A1", "B2", "B2", "C3", "C3", "D4", "D4"};
        QTest::newRow(qPrintable(n + "reversal writes every row"))
            << e << QStringList{"D", "C", "B", "A"} << QVariantList{}
            << QStringList{"GL_accvouch:A", "GL_accvouch:A", "GL_accvouch:B", "GL_accvouch:B",
                           "GL_accvouch:C", "GL_accvouch:C", "GL_accvouch:D", "GL_accvouch:D",
                           "dsign:A", "dsign:B", "dsign:C", "dsign:D"}
            << QStringList{"A4", "A4", "B3", "B3", "C2", "C2", "D1", "D1"};
        // Lines whose copy is out of date, lower, higher or Null, are written although their
        // category keeps its place.
        QTest::newRow(qPrintable(n + "stale copy below the position is written"))
            << e << QStringList{"A", "B", "C", "D"} << QVariantList{2} << QStringList{"GL_accvouch:C"}
            << QStringList{"A1", "A1", "B2", "B2", "C3", "C3", "D4", "D4", "C3"};
        QTest::newRow(qPrintable(n + "stale copy above the position is written"))
            << e << QStringList{"A", "B", "C", "D"} << QVariantList{7} << QStringList{"GL_accvouch:C"}
            << QStringList{"A1", "A1", "B2", "B2", "C3", "C3", "D4", "D4", "C3"};
        QTest::newRow(qPrintable(n + "Null copy is written"))
            << e << QStringList{"A", "B", "C", "D"} << QVariantList{none} << QStringList{"GL_accvouch:C"}
            << QStringList{"A1", "A1", "B2", "B2", "C3", "C3", "D4", "D4", "C3"};
        // The same for a category that moves: its lines are written unless already right.
        QTest::newRow(qPrintable(n + "moving category: a line already at the new position is left alone"))
            << e << QStringList{"A", "C", "B", "D"} << QVariantList{2}
            << QStringList{"GL_accvouch:B", "GL_accvouch:B", "GL_accvouch:C", "GL_accvouch:C", "dsign:B", "dsign:C"}
            << QStringList{"A1", "A1", "B3", "B3", "C2", "C2", "D4", "D4", "C2"};
        QTest::newRow(qPrintable(n + "moving category: a Null copy is written"))
            << e << QStringList{"A", "C", "B", "D"} << QVariantList{none}
            << QStringList{"GL_accvouch:B", "GL_accvouch:B", "GL_accvouch:C", "GL_accvouch:C", "GL_accvouch:C",
                           "dsign:B", "dsign:C"}
            << QStringList{"A1", "A1", "B3", "B3", "C2", "C2", "D4", "D4", "C2"};
    }
}

void TestRenumbering::writesOnlyWhatChanges()
{
    QFETCH(Engine, engine);
    QFETCH(QStringList, order);
    QFETCH(QVariantList, staleLine);
    QFETCH(QStringList, written);
    QFETCH(QStringList, vouchers);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    const QStringList signs{"A", "B", "C", "D"};
    for (int i = 0; i < signs.size(); ++i) {
        f.AddCategory(10 + i, signs.at(i), signs.at(i), 0, i + 1);
        f.AddVoucher(signs.at(i), 2 * i + 1, i + 1);
        f.AddVoucher(signs.at(i), 2 * i + 2, i + 1);
    }
    if (!staleLine.isEmpty())
        f.db->Execute(QStringLiteral("insert into GL_accvouch (iperiod, ino_id, inid, csign, isignseq, ccode) "
                                     "values (1, 99, 1, 'C', ?, '1001')"),
                      {staleLine.first()});
    NoteWrites(*f.db);

    CategoryStore::SaveOrder(order);

    QStringList touched = f.Column(QStringLiteral("select what from written"));
    touched.sort();
    QCOMPARE(touched, written);
    QCOMPARE(f.Column(QStringLiteral("select csign || coalesce(cast(isignseq as varchar(12)), 'null') "
                                     "from GL_accvouch order by i_id")),
             vouchers);
    QStringList categories;
    for (int i = 0; i < order.size(); ++i)
        categories.append(order.at(i) + QString::number(i + 1));
    categories.sort();
    QCOMPARE(f.Column(QStringLiteral("select csign || cast(isignseq as varchar(12)) from dsign order by csign")),
             categories);
}

QTEST_GUILESS_MAIN(TestRenumbering)
#include "tst_renumbering.moc"
