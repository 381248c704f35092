#include "BenchLedger.h"

#include "DemoLedger.h"
#include "basVcat.h"

#include <QDate>

namespace vcat::bench {

QString BenchLedger::Sign(int i) { return QStringLiteral("S%1").arg(i); }

BenchLedger::BenchLedger(const QString &url, const LedgerShape &shape) : m_url(url), m_shape(shape)
{
    m_db = ledger::CreateDemoLedger(url, ledger::DemoKind::Empty);
    Seed();
    m_session = ledger::OpenSession(url, ledger::Demo::Operator, QDate::currentDate());
    for (int c = 0; c < m_shape.renumbered; ++c)
        m_order.append(Sign(c));
}

BenchLedger::~BenchLedger()
{
    basVcat::ReleaseEditorState();
}

void BenchLedger::Install()
{
    basVcat::SetLedger(m_session.ledger);
}

void BenchLedger::Seed()
{
    m_db->BeginTrans();
    for (int c = 0; c < m_shape.categories; ++c) {
        m_db->Execute(QStringLiteral("insert into dsign (csign, isignseq, ctext, itype) values (?, ?, ?, 4)"),
                      {Sign(c), c + 1, QStringLiteral("类别%1").arg(c)});
        for (int k = 0; k < m_shape.codesPerCategory; ++k)
            m_db->Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?, ?)"),
                          {Sign(c), QStringLiteral("%1").arg(1001 + k)});
    }
    if (m_shape.vouchers > 0) {
        // The lines in one statement: each engine generates the rows itself. Line i belongs to
        // category i mod n and holds its position.
        const bool pg = m_db->engine() == data::Engine::Postgres;
        const QString rows = pg ? QStringLiteral("select i from generate_series(1, ?) as g(i)")
                                : QStringLiteral("select i from n");
        const QString with = pg ? QString()
                                : QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) ");
        m_db->Execute(with + QStringLiteral("insert into GL_accvouch (iperiod, ino_id, inid, csign, isignseq, ccode) "
                                           "select 1 + i % 12, i, 1, 'S' || (i % ?), 1 + i % ?, '1001' from (")
                          + rows + QStringLiteral(") v"),
                      pg ? QVariantList{m_shape.renumbered, m_shape.renumbered, m_shape.vouchers}
                         : QVariantList{m_shape.vouchers, m_shape.renumbered, m_shape.renumbered});
    }
    m_db->CommitTrans();
    if (m_shape.vouchers > 0) {
        // One untimed pass over every line first: the first rewrite of freshly loaded rows
        // pays for things no later one does (hint bits, new log segments), and would skew
        // whichever benchmark came first.
        m_db->Execute(QStringLiteral("update GL_accvouch set isignseq = isignseq"));
    }
    Settle();
}

void BenchLedger::Settle()
{
    m_db->Execute(m_db->engine() == data::Engine::Postgres ? QStringLiteral("vacuum analyze")
                                                           : QStringLiteral("analyze"));
}

} // namespace vcat::bench
