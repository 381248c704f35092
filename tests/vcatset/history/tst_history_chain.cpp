#include "ChainCheck.h"
#include "HistoryVerdict.h"

#include <QTest>

#include <functional>

using namespace vcat::history;

namespace {

using Tamper = std::function<void(QList<HistoryEntry> &)>;

// seq is the chain's size plus one, so the first entry is 1. prevHash is empty for the first entry
// and otherwise the previous entry's hash. The hash is computed last, because it seals every field
// set before it.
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
    // shou is typed 1 with code 1002 at position 1. shouLoose drops it to type 0 with no codes. fu
    // has a Null type and no codes at position 2, and fuFirst moves fu to position 1.
    const CategoryState shou{QStringLiteral("收"), QStringLiteral("收款凭证"), 1, QStringLiteral("1002"), 1};
    CategoryState shouLoose = shou;
    shouLoose.type = 0;
    shouLoose.codes.clear();
    const CategoryState fu{QStringLiteral("付"), QStringLiteral("付款凭证"), QVariant(), QString(), 2};
    CategoryState fuFirst = fu;
    fuFirst.position = 1;
    QList<HistoryEntry> chain;
    // Appended in this order, the entries get seq 1 to 5, each linked to the one before.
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
    // Its own hash matches its fields, so only its seq and its link to the neighbouring entries
    // can give it away.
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
    // Calling it twice on the same index leaves room for two inserted entries.
    for (qsizetype i = index; i < chain.size(); ++i)
        ++chain[i].seq;
}

} // namespace

// The five entries behind a start entry, as a history of this version holds them.
QList<HistoryEntry> Started()
{
    // The start entry has no operator, no states and no previous hash, and the verdicts below
    // report it as head 0.
    HistoryEntry start;
    start.time = QStringLiteral("2026-03-01 08:00:00");
    start.action = Action::Start;
    start.hash = EntryHash(start);
    QList<HistoryEntry> chain{start};
    // Each copied entry is linked to the new predecessor and hashed again, because prevHash is
    // part of what the hash seals.
    for (HistoryEntry e : FiveEntries()) {
        e.prevHash = chain.last().hash;
        e.hash = EntryHash(e);
        chain << e;
    }
    return chain;
}

// JudgeHistory's three inputs in one value. An empty kept means no head was kept elsewhere. The
// rows fill start by aggregate order.
struct Stored {
    StoredStart start;
    QList<HistoryEntry> entries;
    std::optional<ChainHead> kept;
};
using Make = std::function<Stored()>;

Q_DECLARE_METATYPE(Make)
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
    void judgeHistory_data();
    void judgeHistory();
};

void TestHistoryChain::checkChain_data()
{
    QTest::addColumn<Tamper>("tamper");
    QTest::addColumn<ChainFinding::Kind>("kind");
    QTest::addColumn<qint64>("seq");
    using K = ChainFinding::Kind;

    // An empty history also counts as whole, with seq 0.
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
    // Rehashing the changed entry does not hide it: entry 3 still links to the old hash, so the
    // finding stays Changed at 2.
    QTest::newRow("changed: and its hash made again")
        << Tamper([](QList<HistoryEntry> &c) {
               c[1].after->type = 1;
               c[1].hash = EntryHash(c[1]);
           })
        << K::Changed << qint64(2);
    QTest::newRow("removed: one in the middle")
        << Tamper([](QList<HistoryEntry> &c) { c.removeAt(2); }) << K::Removed << qint64(3);
    // Removing indexes 1 and 2 drops seq 2 and 3, and the first gap is reported at 2.
    QTest::newRow("removed: two in the middle")
        << Tamper([](QList<HistoryEntry> &c) { c.remove(1, 2); }) << K::Removed << qint64(2);
    QTest::newRow("removed: the first")
        << Tamper([](QList<HistoryEntry> &c) { c.removeFirst(); }) << K::Removed << qint64(1);
    // MakeRoom shifts seq 3 to 5 up to 4 to 6. The forged seq 3 links correctly to entry 2, but
    // the old entry, now seq 4, still links to entry 2's hash, and the forged one is expected to
    // be named as Inserted at 3.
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
    // Two forged entries at seq 3 and 4, linked to each other; only the first of them is expected
    // in the finding.
    QTest::newRow("inserted: two, chained to each other")
        << Tamper([](QList<HistoryEntry> &c) {
               MakeRoom(c, 2);
               MakeRoom(c, 2);
               const HistoryEntry first = Forged(3, c[1].hash);
               c.insert(2, first);
               c.insert(3, Forged(4, first.hash));
           })
        << K::Inserted << qint64(3);
    // The forged entry has an empty previous hash like a real first entry, and is still expected
    // to be found as inserted at 1.
    QTest::newRow("inserted: before the first")
        << Tamper([](QList<HistoryEntry> &c) {
               MakeRoom(c, 0);
               c.insert(0, Forged(1, QString()));
           })
        << K::Inserted << qint64(1);
    QTest::newRow("inserted: after the last, chained to nothing")
        << Tamper([](QList<HistoryEntry> &c) { c.append(Forged(6, QStringLiteral("f").repeated(64))); })
        << K::Inserted << qint64(6);
    // The seq numbers stay 1 to 5 with no shift, and this case is expected as Changed, not
    // Inserted.
    QTest::newRow("changed: swapped for a forged one chained to the one before")
        << Tamper([](QList<HistoryEntry> &c) { c[2] = Forged(3, c[1].hash); }) << K::Changed << qint64(3);
}

void TestHistoryChain::checkChain()
{
    QFETCH(Tamper, tamper);
    QFETCH(ChainFinding::Kind, kind);
    QFETCH(qint64, seq);
    QList<HistoryEntry> chain = FiveEntries();
    // The untouched chain must be whole first, so any finding below comes from the tamper.
    QCOMPARE(CheckChain(chain).kind, ChainFinding::Kind::Whole);

    tamper(chain);

    const ChainFinding finding = CheckChain(chain);
    QCOMPARE(finding.kind, kind);
    QCOMPARE(finding.seq, seq);
    // The finding's text must name the entry as "第 N 条" with its seq.
    if (kind != ChainFinding::Kind::Whole)
        QVERIFY2(finding.text.contains(QStringLiteral("第 %1 条").arg(seq)), qPrintable(finding.text));
}

// Each field goes into the hash: changing any one of them gives another hash.
void TestHistoryChain::everyFieldIsSealed_data()
{
    QTest::addColumn<Tamper>("tamper");
    // Each row changes one field of the second entry (seq 2) without rehashing it.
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
    // The second entry's after state is shouLoose with type 0, so the hash must tell 0 from Null.
    field("after type: 0 is not Null", [](HistoryEntry &e) { e.after->type = QVariant(); });
    field("after codes", [](HistoryEntry &e) { e.after->codes = QStringLiteral("1002"); });
    field("after position: Null", [](HistoryEntry &e) { e.after->position = QVariant(); });
    field("after: gone", [](HistoryEntry &e) { e.after.reset(); });
    // The hash must treat the previous hash's upper and lower case as different text.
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

    // The hash itself must differ, and the check must also name seq 2 as Changed.
    QVERIFY(EntryHash(chain.at(1)) != sealed);
    QCOMPARE(CheckChain(chain).kind, ChainFinding::Kind::Changed);
    QCOMPARE(CheckChain(chain).seq, qint64(2));
}

// The history as stored, its start and the head kept elsewhere judged together.
void TestHistoryChain::judgeHistory_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("text");
    // The untouched started history: start and mark present, the mark holding the start entry's
    // hash, and no kept head.
    auto started = [] {
        const QList<HistoryEntry> c = Started();
        return Stored{{true, true, c.first().hash}, c, std::nullopt};
    };
    // In Started the start entry sits at index 0, so index i holds seq i for i from 1 to 5.
    auto head = [](const QList<HistoryEntry> &c, qsizetype i) { return ChainHead{c.at(i).seq, c.at(i).hash}; };
    QTest::newRow("started, untouched") << Make(started) << true
                                        << QStringLiteral("变更记录完整，共 5 条，链头 5:") + Started().last().hash;
    // Only the start entry is left, so the verdict counts 0 changes and reports head 0 with the
    // start's hash.
    QTest::newRow("started, nothing changed yet") << Make([&] {
        Stored s = started();
        s.entries = s.entries.mid(0, 1);
        return s;
    }) << true << QStringLiteral("变更记录完整，共 0 条，链头 0:") + Started().first().hash;
    // A chain with no start entry and no mark is still judged whole, counting its five entries.
    QTest::newRow("an older version's chain, no mark") << Make([] {
        return Stored{{true, false, {}}, FiveEntries(), std::nullopt};
    }) << true << QStringLiteral("变更记录完整，共 5 条，链头 5:") + FiveEntries().last().hash;
    QTest::newRow("an older version's ledger: no table, no mark")
        << Make([] { return Stored{{false, false, {}}, {}, std::nullopt}; }) << true
        << QStringLiteral("还没有变更记录：账套由旧版本建立，第一次变更时开始记录");
    QTest::newRow("the table gone, the mark there") << Make([] {
        return Stored{{false, true, Started().first().hash}, {}, std::nullopt};
    }) << false << LostTableText(QStringLiteral("dsign_history"));
    QTest::newRow("both tables gone, their checks left") << Make([] {
        return Stored{{false, false, {}, true}, {}, std::nullopt};
    }) << false << LostTableText(QStringLiteral("dsign_history"));
    QTest::newRow("every entry gone") << Make([&] {
        Stored s = started();
        s.entries.clear();
        return s;
    }) << false << LostAllText();
    QTest::newRow("the start gone") << Make([&] {
        Stored s = started();
        s.entries.removeFirst();
        return s;
    }) << false << LostStartText();
    // The rebuilt chain is consistent in itself, but its start differs in time and so in hash from
    // the one the mark holds.
    QTest::newRow("the start and the changes made anew") << Make([&] {
        Stored s = started();
        QList<HistoryEntry> again = Started();
        again.first().time = QStringLiteral("2026-03-09 08:00:00");
        for (qsizetype i = 0; i < again.size(); ++i) {
            again[i].prevHash = i ? again.at(i - 1).hash : QString();
            again[i].hash = EntryHash(again.at(i));
        }
        s.entries = again;
        return s;
    }) << false << LostStartText();
    QTest::newRow("a second mark") << Make([&] {
        Stored s = started();
        s.start.marks = 2;
        return s;
    }) << false << ExtraMarkText();
    QTest::newRow("the mark's row gone") << Make([&] {
        Stored s = started();
        s.start.mark.clear();
        return s;
    }) << false << LostMarkText();
    QTest::newRow("the mark's table gone, the start entry there") << Make([&] {
        Stored s = started();
        s.start = {true, false, {}};
        return s;
    }) << false << LostMarkText();
    // Index 5 is the last entry, seq 5.
    QTest::newRow("kept head reached") << Make([&] {
        Stored s = started();
        s.kept = head(s.entries, 5);
        return s;
    }) << true << QStringLiteral("变更记录完整，共 5 条，链头 5:") + Started().last().hash;
    // A kept head at seq 2 is still present in a longer chain, so the history is whole.
    QTest::newRow("an older kept head reached") << Make([&] {
        Stored s = started();
        s.kept = head(s.entries, 2);
        return s;
    }) << true << QStringLiteral("变更记录完整，共 5 条，链头 5:") + Started().last().hash;
    // remove(4, 2) drops seq 4 and 5, so the kept head 5 is gone and the records reach only seq 3.
    QTest::newRow("kept head cut off") << Make([&] {
        Stored s = started();
        s.kept = head(s.entries, 5);
        s.entries.remove(4, 2);
        return s;
    }) << false << QStringLiteral("变更记录被截短：保存的链头 5:%1 不在了，记录只到第 3 条").arg(Started().last().hash);
    QTest::newRow("kept head, no entry left") << Make([&] {
        Stored s{{false, false, {}}, {}, head(Started(), 5)};
        return s;
    }) << false << QStringLiteral("变更记录被截短：保存的链头 5:%1 不在了，一条记录也没有").arg(Started().last().hash);
    // The kept head claims seq 5 but holds seq 3's hash, so seq 5 no longer matches it.
    QTest::newRow("kept head rewritten") << Make([&] {
        Stored s = started();
        s.kept = ChainHead{5, s.entries.at(3).hash};
        return s;
    }) << false << QStringLiteral("第 5 条与保存的链头 5:%1 不同：记录被改写过").arg(Started().at(3).hash);
}

void TestHistoryChain::judgeHistory()
{
    QFETCH(Make, make);
    QFETCH(bool, whole);
    QFETCH(QString, text);
    const Stored stored = make();

    // The comparison of text comes first, so a failing row shows the verdict's own text.
    const HistoryVerdict verdict = JudgeHistory(stored.start, stored.entries, stored.kept);

    QCOMPARE(verdict.text, text);
    QCOMPARE(verdict.whole, whole);
}

QTEST_GUILESS_MAIN(TestHistoryChain)
#include "tst_history_chain.moc"
