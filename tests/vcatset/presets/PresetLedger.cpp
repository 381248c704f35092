/*
 * Builds the ledger fixture the preset tests share. Open creates a fresh database for one engine,
 * writes the empty demo ledger into it and initialises a SQL ledger service on that same database.
 * Rows reads the dsign table back as text, and RefuseThirdCategory adds a trigger that aborts one
 * insert. Open has to run first, because the other two work on the database it stores.
 */
#include "PresetLedger.h"

#include "DemoLedger.h"
#include "TestDatabases.h"

#include <QDate>

namespace vcat::test {

PresetLedger PresetLedger::Open(data::Engine engine)
{
    PresetLedger l;
    l.db = NewTestDatabase(engine);
    ledger::CreateDemoLedger(*l.db, ledger::DemoKind::Empty);
    l.service = std::make_shared<ledger::SqlLedgerService>();
    // The ledger's own database is also the settings database handed to InitLedger.
    std::shared_ptr<Database> settings = l.db;
    QString dataName;
    QString ztNum = ledger::Demo::ZtNum;
    // The ledger year is today's year, narrowed to qint16 for InitLedger.
    qint16 year = static_cast<qint16>(QDate::currentDate().year());
    QString op = ledger::Demo::Operator;
    QDate today = QDate::currentDate();
    l.service->InitLedger(settings, dataName, ztNum, year, op, today);
    return l;
}

QStringList PresetLedger::Rows() const
{
    QStringList rows;
    auto rs = db->OpenRecordset(
        QStringLiteral("SELECT csign, isignseq, ctext, itype FROM dsign ORDER BY i_id"),
        dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        // itype stays a QVariant so that a Null column shows as "Null" and not as the empty text
        // toString gives it; isignseq, by contrast, goes through toInt.
        const QVariant itype = rs->Fields(QStringLiteral("itype")).Value;
        rows.append(QStringList{rs->Fields(QStringLiteral("csign")).Value.toString(),
                                QString::number(rs->Fields(QStringLiteral("isignseq")).Value.toInt()),
                                rs->Fields(QStringLiteral("ctext")).Value.toString(),
                                itype.isNull() ? QStringLiteral("Null") : itype.toString()}
                        .join(QLatin1Char('|')));
    }
    rs->Close();
    return rows;
}

void PresetLedger::RefuseThirdCategory() const
{
    if (db->engine() == data::Engine::Sqlite) {
        db->Execute(QStringLiteral(
            "CREATE TRIGGER refuse_third BEFORE INSERT ON dsign WHEN NEW.isignseq = 3 "
            "BEGIN SELECT RAISE(ABORT, 'third category refused'); END"));
        return;
    }
    // Any other engine gets a plpgsql function, which has to exist before the trigger that names
    // it is created.
    db->Execute(QStringLiteral(
        "CREATE FUNCTION refuse_third() RETURNS trigger AS $$ BEGIN "
        "IF NEW.isignseq = 3 THEN RAISE EXCEPTION 'third category refused'; END IF; "
        "RETURN NEW; END $$ LANGUAGE plpgsql"));
    db->Execute(QStringLiteral("CREATE TRIGGER refuse_third BEFORE INSERT ON dsign "
                               "FOR EACH ROW EXECUTE FUNCTION refuse_third()"));
}

} // namespace vcat::test

