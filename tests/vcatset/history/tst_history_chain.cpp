#include "ChainCheck.h"

#include <QTest>

#include <functional>

using namespace vcat::history;

namespace {

using Tamper = std::function<void(QList<HistoryEntry> &)>;

HistoryEntry Next(const QList<HistoryEntry> &chain, const QString &action, const QString &sign,
                  std::optional<CategoryState> before, std::optional<CategoryState> after)
{
    HistoryEntry e;
    e.seq = chain.size() + 1;
    e.time = QStringLiteral("2026-03-0%1 09:00:00").arg(chain.size() + 1);
    e.operatorName = QStringLiteral("张会计");
    e.action = action;
    e.sign = sign;
    e.before = std::move(before);
    e.after = std::move(after);
    e.prevHash = chain.isEmpty() ? QString() : chain.last().hash;
    e.hash = EntryHash(e);
    return e;
}

// Five entries as the store writes them: 1 新增 收, 2 修改 收, 3 新增 付, 4 排序 付, 5 删除 收.
QList<HistoryEntry> FiveEntries()
{
    const CategoryState shou{QStringLiteral("收"), QStringLiteral("收款凭证"), 1, QStringLiteral("1002"), 1};
    CategoryState shouLoose = shou;
    shouLoose.type = 0;
    shouLoose.codes.clear();
    const CategoryState fu{QStringLiteral("付"), QStringLiteral("付款凭证"), QVariant(), QString(), 2};
    CategoryState fuFirst = fu;
    fuFirst.position = 1;
    QList<HistoryEntry> chain;
    chain << Next(chain, Action::Added, shou.sign, std::nullopt, shou);
    chain << Next(chain, Action::Changed, shou.sign, shou, shouLoose);
    chain << Next(chain, Action::Added, fu.sign, std::nullopt, fu);
    chain << Next(chain, Action::Reordered, fu.sign, fu, fuFirst);
    chain << Next(chain, Action::Deleted, shou.sign, shouLoose, std::nullopt);
    return chain;
}

// An entry as one who knows how entries are made would forge it: its own hash right.
HistoryEntry Forged(qint64 seq, const QString &prevHash)
{
    HistoryEntry e;
    e.seq = seq;
    e.time = QStringLiteral("2026-03-02 10:00:00");
    e.operatorName = QStringLiteral("张会计");
    e.action = Action::Changed;
    e.sign = QStringLiteral("收");
    e.before = CategoryState{QStringLiteral("收"), QStringLiteral("收款凭证"), 0, QString(), 1};
    e.after = CategoryState{QStringLiteral("收"), QStringLiteral("收款凭证"), 1, QStringLiteral("1002"), 1};
    e.prevHash = prevHash;
    e.hash = EntryHash(e);
    return e;
}

// The numbers from index on move up by one, as an insertion needs room.
void MakeRoom(QList<HistoryEntry> &chain, qsizetype index)
{
    for (qsizetype i = index; i < chain.size(); ++i)
        ++chain[i].seq;
}

} // namespace

Q_DECLARE_METATYPE(Tamper)
Q_DECLARE_METATYPE(ChainFinding::Kind)

// The check of the chain names the first entry that was changed, removed or put in.
class TestHistoryChain : public QObject {
    Q_OBJECT

private slots:
    void checkChain_data();
    void checkChain();
    void everyFieldIsSealed_data();
    void everyFieldIsSealed();
};

void TestHistoryChain::checkChain_data()
{
    QTest::addColumn<Tamper>("tamper");
    QTest::addColumn<ChainFinding::Kind>("kind");
    QTest::addColumn<qint64>("seq");
    using K = ChainFinding::Kind;

    QTest::newRow("untouched: whole") << Tamper([](QList<HistoryEntry> &) {}) << K::Whole << qint64(0);
    QTest::newRow("empty history: whole") << Tamper([](QList<HistoryEntry> &c) { c.clear(); }) << K::Whole << qint64(0);
    QTest::newRow("changed: a name after the fact")
        << Tamper([](QList<HistoryEntry> &c) { c[1].after->name = QStringLiteral("收款"); }) << K::Changed << qint64(2);
    QTest::newRow("changed: the operator of the first entry")
        << Tamper([](QList<HistoryEntry> &c) { c[0].operatorName = QStringLiteral("王五"); }) << K::Changed << qint64(1);
    QTest::newRow("changed: the time of the last entry")
        << Tamper([](QList<HistoryEntry> &c) { c[4].time = QStringLiteral("2026-04-01 09:00:00"); }) << K::Changed << qint64(5);
    QTest::newRow("changed: a before state dropped")
        << Tamper([](QList<HistoryEntry> &c) { c[3].before.reset(); }) << K::Changed << qint64(4);
    QTest::newRow("changed: and its hash made again")
        << Tamper([](QList<HistoryEntry> &c) {
               c[1].after->type = 1;
               c[1].hash = EntryHash(c[1]);
           })
        << K::Changed << qint64(2);
    QTest::newRow("removed: one in the middle")
        << Tamper([](QList<HistoryEntry> &c) { c.removeAt(2); }) << K::Removed << qint64(3);
    QTest::newRow("removed: two in the middle")
        << Tamper([](QList<HistoryEntry> &c) { c.remove(1, 2); }) << K::Removed << qint64(2);
    QTest::newRow("removed: the first")
        << Tamper([](QList<HistoryEntry> &c) { c.removeFirst(); }) << K::Removed << qint64(1);
    QTest::newRow("inserted: in the middle, chained to the one before")
        << Tamper([](QList<HistoryEntry> &c) {
               MakeRoom(c, 2);
               c.insert(2, Forged(3, c[1].hash));
           })
        << K::Inserted << qint64(3);
    QTest::newRow("inserted: in the middle, chained to nothing")
        << Tamper([](QList<HistoryEntry> &c) {
               MakeRoom(c, 2);
               c.insert(2, Forged(3, QStringLiteral("0").repeated(64)));
           })
        << K::Inserted << qint64(3);
    QTest::newRow("inserted: two, chained to each other")
        << Tamper([](QList<HistoryEntry> &c) {
               MakeRoom(c, 2);
               MakeRoom(c, 2);
               const HistoryEntry first = Forged(3, c[1].hash);
               c.insert(2, first);
               c.insert(3, Forged(4, first.hash));
           })
        << K::Inserted << qint64(3);
    QTest::newRow("inserted: before the first")
        << Tamper([](QList<HistoryEntry> &c) {
               MakeRoom(c, 0);
               c.insert(0, Forged(1, QString()));
           })
        << K::Inserted << qint64(1);
    QTest::newRow("inserted: after the last, chained to nothing")
        << Tamper([](QList<HistoryEntry> &c) { c.append(Forged(6, QStringLiteral("f").repeated(64))); })
        << K::Inserted << qint64(6);
    QTest::newRow("changed: swapped for a forged one chained to the one before")
        << Tamper([](QList<HistoryEntry> &c) { c[2] = Forged(3, c[1].hash); }) << K::Changed << qint64(3);
}

void TestHistoryChain::checkChain()
{
    QFETCH(Tamper, tamper);
    QFETCH(ChainFinding::Kind, kind);
    QFETCH(qint64, seq);
    QList<HistoryEntry> chain = FiveEntries();
    QCOMPARE(CheckChain(chain).kind, ChainFinding::Kind::Whole);

    tamper(chain);

    const ChainFinding finding = CheckChain(chain);
    QCOMPARE(finding.kind, kind);
    QCOMPARE(finding.seq, seq);
    if (kind != ChainFinding::Kind::Whole)
        QVERIFY2(finding.text.contains(QStringLiteral("第 %1 条").arg(seq)), qPrintable(finding.text));
}

// Each field goes into the hash: changing any one of them gives another hash.
void TestHistoryChain::everyFieldIsSealed_data()
{
    QTest::addColumn<Tamper>("tamper");
    auto field = [](const char *name, std::function<void(HistoryEntry &)> change) {
        QTest::newRow(name) << Tamper([change](QList<HistoryEntry> &c) { change(c[1]); });
    };
    field("time", [](HistoryEntry &e) { e.time += QLatin1Char('1'); });
    field("operator", [](HistoryEntry &e) { e.operatorName.clear(); });
    field("action", [](HistoryEntry &e) { e.action = Action::Imported; });
    field("sign", [](HistoryEntry &e) { e.sign = QStringLiteral("付"); });
    field("before sign", [](HistoryEntry &e) { e.before->sign = QStringLiteral("付"); });
    field("before name", [](HistoryEntry &e) { e.before->name.clear(); });
    field("before type: Null", [](HistoryEntry &e) { e.before->type = QVariant(); });
    field("before codes", [](HistoryEntry &e) { e.before->codes = QStringLiteral("1002,1001"); });
    field("before position", [](HistoryEntry &e) { e.before->position = 2; });
    field("after name", [](HistoryEntry &e) { e.after->name = QStringLiteral("收款凭证 "); });
    field("after type: 0 is not Null", [](HistoryEntry &e) { e.after->type = QVariant(); });
    field("after codes", [](HistoryEntry &e) { e.after->codes = QStringLiteral("1002"); });
    field("after position: Null", [](HistoryEntry &e) { e.after->position = QVariant(); });
    field("after: gone", [](HistoryEntry &e) { e.after.reset(); });
    field("previous hash", [](HistoryEntry &e) { e.prevHash = e.prevHash.toUpper(); });
    // A field's text cannot slide into the next one.
    field("name and codes shifted", [](HistoryEntry &e) {
        e.before->name += QStringLiteral(",100");
        e.before->codes = QStringLiteral("2");
    });
}

void TestHistoryChain::everyFieldIsSealed()
{
    QFETCH(Tamper, tamper);
    QList<HistoryEntry> chain = FiveEntries();
    const QString sealed = chain.at(1).hash;

    tamper(chain);

    QVERIFY(EntryHash(chain.at(1)) != sealed);
    QCOMPARE(CheckChain(chain).kind, ChainFinding::Kind::Changed);
    QCOMPARE(CheckChain(chain).seq, qint64(2));
}

QTEST_GUILESS_MAIN(TestHistoryChain)
#include "tst_history_chain.moc"
