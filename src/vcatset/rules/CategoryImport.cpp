#include "CategoryImport.h"

#include "EntryRules.h"
#include "HistoryLog.h"
#include "ImportRows.h"
#include "LimitType.h"
#include "SourceType.h"
#include "Validation.h"

#include <QSet>

#include <algorithm>

namespace vcat::CategoryImport {

namespace {

using history::CategoryState;

constexpr int kSignColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kTypeColumn = 3;
constexpr int kCodesColumn = 4;
// A sign or name longer than any cell takes is cut in the lines printed.
constexpr qsizetype kShownLength = 30;

// Unrestricted and untyped categories carry no accounts, whatever dsigns holds for them.
bool Restricted(const CategoryState &c)
{
    return !c.type.isNull() && c.type.toLongLong() != NoLimit;
}

QStringList Codes(const CategoryState &c)
{
    return c.codes.isEmpty() ? QStringList() : c.codes.split(QLatin1Char(','));
}

// The type as the grid's type cell shows it; empty for a number that is no type.
QString TypeCell(const QVariant &type)
{
    return type.isNull() ? NoLimitTypeText() : ConvertLimitType(type, HostTrue).toString();
}

QString TypeText(const QVariant &type)
{
    const QString text = TypeCell(type);
    return text.isEmpty() ? QString::number(type.toLongLong()) : text;
}

QString Shown(const QString &text)
{
    if (text.size() <= kShownLength)
        return text;
    const qsizetype cut = text.at(kShownLength - 1).isHighSurrogate() ? kShownLength - 1 : kShownLength;
    return text.left(cut) + QStringLiteral("…");
}

// The source's categories in its display order; unplaced ones last, by sign.
QList<CategoryState> InDisplayOrder(QList<CategoryState> list)
{
    std::stable_sort(list.begin(), list.end(), [](const CategoryState &a, const CategoryState &b) {
        if (a.position.isNull() != b.position.isNull())
            return b.position.isNull();
        if (!a.position.isNull() && a.position.toLongLong() != b.position.toLongLong())
            return a.position.toLongLong() < b.position.toLongLong();
        return a.sign < b.sign;
    });
    return list;
}

qlonglong LastPosition(const QHash<QString, CategoryState> &states)
{
    qlonglong last = 0;
    for (const CategoryState &c : states) {
        if (!c.position.isNull())
            last = std::max(last, c.position.toLongLong());
    }
    return last;
}

// What the target holds differently, field by field; empty when alike.
QString Differences(const CategoryState &target, const CategoryState &source)
{
    QStringList parts;
    auto note = [&parts](const QString &field, const QString &t, const QString &s) {
        if (t != s)
            parts << QStringLiteral("%1：本账套“%2”，来源“%3”").arg(field, t, Shown(s));
    };
    note(QStringLiteral("名称"), target.name, source.name);
    note(QStringLiteral("限制类型"), TypeText(target.type), TypeText(source.type));
    note(QStringLiteral("限制科目"), Restricted(target) ? target.codes : QString(),
         Restricted(source) ? source.codes : QString());
    return parts.join(QStringLiteral("；"));
}

// The cells of a category as the grid shows them.
QStringList Cells(const CategoryState &c)
{
    return {QString(), c.sign, c.name, TypeCell(c.type), Restricted(c) ? c.codes : QString()};
}

// The chart's answers, each code asked once however many categories name it.
AccountLookup Remembered(AccountLookup chart)
{
    auto known = std::make_shared<QHash<QString, QString>>();
    return [chart = std::move(chart), known](const QString &code) {
        if (const auto it = known->constFind(code); it != known->constEnd())
            return *it;
        const QString answer = chart(code);
        known->insert(code, answer);
        return answer;
    };
}

// A character that reading may have put in place of bytes that are no UTF-8: the replacement
// character, half a surrogate pair, or a C1 control that a stray continuation byte reads as.
bool MayBeRepaired(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar ch) {
        return ch == QChar::ReplacementCharacter || ch.isSurrogate() || (ch.unicode() >= 0x80 && ch.unicode() <= 0x9f);
    });
}

// Why a source category is not the text it was read as (its sign or name holds bytes that are
// no UTF-8); none when it is. Only a text that may have been repaired is asked after, by
// value: the source then has to hold it as read.
std::optional<QString> UnreadText(Database &source, const CategoryState &c)
{
    const auto holds = [&source](const QString &where, const QVariantList &values) {
        auto rs = source.OpenRecordset(QStringLiteral("select csign from dsign where ") + where, dbOpenSnapshot, values);
        const bool found = !rs->Eof();
        rs->Close();
        return found;
    };
    const QString why = QStringLiteral("来源中的%1含无效的 UTF-8 字节，读出的“%2”不是它");
    if (MayBeRepaired(c.sign) && !holds(QStringLiteral("csign=?"), {c.sign}))
        return why.arg(QStringLiteral("类别字"), Shown(c.sign));
    if (MayBeRepaired(c.name) && !holds(QStringLiteral("csign=? and ctext=?"), {c.sign, c.name}))
        return why.arg(QStringLiteral("名称"), Shown(c.name));
    return std::nullopt;
}

// A source category as the editor would store it: sign and name trimmed and upper-cased,
// only the accounts the target's chart holds.
struct Entered {
    CategoryState state;
    QStringList codes;
    QStringList missing; // accounts the chart lacks, dropped
    QStringList changes; // what the editor's normalising changed, for the line
};

Entered Enter(const CategoryState &c, const AccountLookup &chart)
{
    Entered e{c, {}, {}, {}};
    e.state.sign = NormaliseSignOrName(c.sign);
    e.state.name = NormaliseSignOrName(c.name);
    if (e.state.sign != c.sign)
        e.changes << QStringLiteral("类别字“%1”存为“%2”").arg(Shown(c.sign), e.state.sign);
    if (e.state.name != c.name)
        e.changes << QStringLiteral("名称“%1”存为“%2”").arg(Shown(c.name), e.state.name);
    if (Restricted(c)) {
        for (const QString &code : Codes(c)) {
            if (chart(code) == code)
                e.codes << code;
            else
                e.missing << code;
        }
    }
    e.state.codes = e.codes.join(QLatin1Char(','));
    return e;
}

// The editor's refusal of the entered category at the given row, cell by cell as the grid
// checks them and then as its row commit does.
std::optional<Refusal> RefusalOf(const Entered &e, int row, const ImportRows &rows, const AccountLookup &chart)
{
    const CategoryState &c = e.state;
    if (auto r = CellInputRefusal(kSignColumn, c.sign))
        return r;
    if (auto r = SignRefusal(c.sign, row, rows))
        return r;
    if (auto r = CellInputRefusal(kNameColumn, c.name))
        return r;
    if (auto r = NameRefusal(c.name, row, rows))
        return r;
    if (auto r = CellInputRefusal(kTypeColumn, TypeCell(c.type)))
        return Refusal{QStringLiteral("%1（来源为 %2）").arg(r->text, TypeText(c.type)), r->title, r->style};
    if (Restricted(c) && e.codes.isEmpty()) {
        return Refusal{QStringLiteral("限制科目 %1 本账套科目表中没有，“%2”不能没有限制科目")
                           .arg(e.missing.join(QLatin1Char(',')), TypeText(c.type)),
                       {}};
    }
    if (auto r = CellInputRefusal(kCodesColumn, c.codes))
        return r;
    return LimitCodesRefusal(c.codes, row, rows, chart);
}

// The category as the statements below store it, as the history reads a stored one: numbers
// as one type, the accounts sorted. Built here rather than read back, two reads fewer each.
CategoryState AsStored(const CategoryState &c, qlonglong position, QStringList codes)
{
    codes.sort();
    return {c.sign, c.name, c.type.isNull() ? QVariant() : QVariant(c.type.toLongLong()),
            codes.join(QLatin1Char(',')), QVariant(position)};
}

void Insert(Database &db, const CategoryState &c, qlonglong position, const QStringList &codes)
{
    // Rows a former category of this sign left in dsigns would otherwise become its accounts.
    db.Execute(QStringLiteral("delete from dsigns where csign=?"), {c.sign});
    db.Execute(QStringLiteral("insert into dsign (csign, isignseq, ctext, itype) values (?,?,?,?)"),
               {c.sign, position, c.name, c.type.isNull() ? QVariant() : QVariant(qint16(c.type.toInt()))});
    for (const QString &code : codes)
        db.Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?,?)"), {c.sign, code});
}

} // namespace

Outcome ImportCategories(LedgerService &source, LedgerService &target)
{
    const std::shared_ptr<Database> from = source.LedgerDatabase();
    const QList<CategoryState> incoming = InDisplayOrder(history::StoredStateList(*from));
    const QHash<QString, QVariant> sourceTypes = StoredTypes(*from);
    const std::shared_ptr<Database> db = target.LedgerDatabase();
    const std::shared_ptr<Workspace> workspace = target.LedgerWorkspace();
    const AccountLookup chart = Remembered(ChartLookup(target));
    TransactionScope transaction(*workspace);
    QHash<QString, CategoryState> held = history::StoredStates(*db);
    ImportRows rows;
    for (const CategoryState &c : InDisplayOrder(held.values()))
        rows.Add(Cells(c));
    QSet<QString> brought; // signs this import stored
    qlonglong position = LastPosition(held);
    history::HistoryLog log(target);
    Outcome outcome;
    for (const CategoryState &c : incoming) {
        // Nothing the reading repaired is stored, nor compared with the target's.
        if (const auto unread = UnreadText(*from, c)) {
            outcome.lines.append({Line::Verdict::LeftOut, Shown(c.sign), Shown(c.name), *unread});
            outcome.whole = false;
            continue;
        }
        // A type is a whole number; another value is no restriction, whatever it would round to.
        if (const auto stored = NotWholeNumber(sourceTypes.value(c.sign))) {
            const Refusal r = *CellInputRefusal(kTypeColumn, QString());
            outcome.lines.append({Line::Verdict::LeftOut, Shown(c.sign), Shown(c.name),
                                  QStringLiteral("%1（来源为%2）").arg(r.text, *stored)});
            outcome.whole = false;
            continue;
        }
        Entered e = Enter(c, chart);
        // The target's own category of this sign, as the source writes it or as the editor would.
        auto own = held.constFind(c.sign);
        if (own == held.constEnd() || brought.contains(own.key()))
            own = held.constFind(e.state.sign);
        if (own != held.constEnd() && !brought.contains(own.key())) {
            CategoryState compared = c; // the source's accounts as it has them, the chart aside
            if (own.key() != c.sign)
                compared.name = e.state.name;
            const QString differences = Differences(*own, compared);
            if (!differences.isEmpty()) {
                outcome.lines.append({Line::Verdict::Differs, own->sign, own->name, differences});
                outcome.whole = false;
            }
            continue;
        }
        const int row = rows.Propose(Cells(e.state));
        if (const auto refusal = RefusalOf(e, row, rows, chart)) {
            outcome.lines.append({Line::Verdict::LeftOut, Shown(c.sign), Shown(c.name), refusal->text});
            outcome.whole = false;
            continue;
        }
        Insert(*db, e.state, ++position, e.codes);
        const CategoryState stored = AsStored(e.state, position, e.codes);
        log.Record(history::Action::Imported, std::nullopt, stored);
        held.insert(e.state.sign, stored);
        brought.insert(e.state.sign);
        rows.Keep();
        QStringList details = e.changes;
        if (!e.missing.isEmpty())
            details << QStringLiteral("本账套科目表中没有 %1，未带入").arg(e.missing.join(QLatin1Char(',')));
        const bool alike = details.isEmpty();
        outcome.lines.append({e.missing.isEmpty() ? Line::Verdict::In : Line::Verdict::InWithoutSome, e.state.sign,
                              e.state.name, details.join(QStringLiteral("；"))});
        outcome.whole = outcome.whole && alike;
    }
    transaction.Commit();
    return outcome;
}

QString VerdictText(Line::Verdict verdict)
{
    switch (verdict) {
    case Line::Verdict::In:
        return QStringLiteral("已引入");
    case Line::Verdict::InWithoutSome:
        return QStringLiteral("已引入，少了科目");
    case Line::Verdict::LeftOut:
        return QStringLiteral("未引入");
    case Line::Verdict::Differs:
        return QStringLiteral("已有，与来源不同");
    }
    return {};
}

} // namespace vcat::CategoryImport
