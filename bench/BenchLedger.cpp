#include "BenchLedger.h"

#include "DemoLedger.h"
#include "basVcat.h"

#include <QDate>

#include <algorithm>

namespace vcat::bench {
namespace {

QString Sign(int i) { return QStringLiteral("S%1").arg(i); }

} // namespace

BenchLedger::BenchLedger(const QString &url)
{
    m_db = ledger::CreateDemoLedger(url, ledger::DemoKind::Empty);
    Seed();
    m_session = ledger::OpenSession(url, ledger::Demo::Operator, QDate::currentDate());
    basVcat::SetLedger(m_session.ledger);
}

BenchLedger::~BenchLedger()
{
    basVcat::ReleaseEditorState();
}

void BenchLedger::Seed()
{
    m_db->BeginTrans();
    for (int c = 0; c < Categories; ++c) {
        m_db->Execute(QStringLiteral("insert into dsign (csign, isignseq, ctext, itype) values (?, ?, ?, 4)"),
                      {Sign(c), c + 1, QStringLiteral("类别%1").arg(c)});
        for (int k = 0; k < CodesPerCategory; ++k)
            m_db->Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?, ?)"),
                          {Sign(c), QStringLiteral("%1").arg(1001 + k)});
    }
    // The vouchers in one statement: each engine generates the rows itself.
    const QString rows = m_db->engine() == data::Engine::Postgres
        ? QStringLiteral("select i from generate_series(1, ?) as g(i)")
        : QStringLiteral("select i from n");
    const QString with = m_db->engine() == data::Engine::Postgres
        ? QString()
        : QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) ");
    m_db->Execute(with + QStringLiteral("insert into GL_accvouch (iperiod, ino_id, inid, csign, isignseq, ccode) "
                                       "select 1 + i % 12, i, 1, 'S' || (i % ?), 0, '1001' from (")
                      + rows + QStringLiteral(") v"),
                  m_db->engine() == data::Engine::Postgres ? QVariantList{RenumberedCategories, Vouchers}
                                                           : QVariantList{Vouchers, RenumberedCategories});
    m_db->CommitTrans();
    // One untimed pass over every voucher first: the first rewrite of freshly loaded rows pays
    // for things no later one does (hint bits, new log segments), and would skew whichever
    // benchmark came first.
    m_db->Execute(QStringLiteral("update GL_accvouch set isignseq = 0"));
    Settle();
}

QStringList BenchLedger::SignsInOrder(int round) const
{
    QStringList signs;
    for (int c = 0; c < RenumberedCategories; ++c)
        signs.append(Sign(c));
    if (round % 2 == 1)
        std::reverse(signs.begin(), signs.end());
    return signs;
}

void BenchLedger::Settle()
{
    m_db->Execute(m_db->engine() == data::Engine::Postgres ? QStringLiteral("vacuum analyze GL_accvouch")
                                                           : QStringLiteral("analyze"));
}

} // namespace vcat::bench
