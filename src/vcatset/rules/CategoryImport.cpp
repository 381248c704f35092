#include "CategoryImport.h"

#include "HistoryLog.h"
#include "LimitType.h"

#include <algorithm>

namespace vcat::CategoryImport {

namespace {

using history::CategoryState;

// Unrestricted and untyped categories carry no accounts, whatever dsigns holds for them.
bool Restricted(const CategoryState &c)
{
    return !c.type.isNull() && c.type.toLongLong() != NoLimit;
}

QStringList Codes(const CategoryState &c)
{
    return c.codes.isEmpty() ? QStringList() : c.codes.split(QLatin1Char(','));
}

QString TypeText(const QVariant &type)
{
    if (type.isNull())
        return NoLimitTypeText();
    const QString text = ConvertLimitType(QVariant(qint16(type.toInt())), HostTrue).toString();
    return text.isEmpty() ? QString::number(type.toLongLong()) : text;
}

// The source's categories in its display order; unplaced ones last, by sign.
QList<CategoryState> InDisplayOrder(const QHash<QString, CategoryState> &states)
{
    QList<CategoryState> list = states.values();
    std::sort(list.begin(), list.end(), [](const CategoryState &a, const CategoryState &b) {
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
            parts << QStringLiteral("%1：本账套“%2”，来源“%3”").arg(field, t, s);
    };
    note(QStringLiteral("名称"), target.name, source.name);
    note(QStringLiteral("限制类型"), TypeText(target.type), TypeText(source.type));
    note(QStringLiteral("限制科目"), Restricted(target) ? target.codes : QString(),
         Restricted(source) ? source.codes : QString());
    return parts.join(QStringLiteral("；"));
}

QStringList MissingFromChart(LedgerService &target, const QStringList &codes)
{
    QStringList missing;
    for (const QString &code : codes) {
        QString asked = code;
        if (target.LookupAccountCode(asked, 2, HostTrue) != code)
            missing << code;
    }
    return missing;
}

bool NameTaken(const QHash<QString, CategoryState> &target, const QString &name)
{
    const QString key = name.trimmed().toUpper();
    for (const CategoryState &c : target) {
        if (c.name.trimmed().toUpper() == key)
            return true;
    }
    return false;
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
    const QList<CategoryState> incoming = InDisplayOrder(history::StoredStates(*source.LedgerDatabase()));
    const std::shared_ptr<Database> db = target.LedgerDatabase();
    const std::shared_ptr<Workspace> workspace = target.LedgerWorkspace();
    TransactionScope transaction(*workspace);
    QHash<QString, CategoryState> held = history::StoredStates(*db);
    qlonglong position = LastPosition(held);
    history::HistoryLog log(target);
    Outcome outcome;
    for (const CategoryState &c : incoming) {
        if (const auto own = held.constFind(c.sign); own != held.constEnd()) {
            const QString differences = Differences(*own, c);
            if (!differences.isEmpty()) {
                outcome.lines.append({Line::Verdict::Differs, c.sign, own->name, differences});
                outcome.whole = false;
            }
            continue;
        }
        if (NameTaken(held, c.name)) {
            outcome.lines.append({Line::Verdict::LeftOut, c.sign, c.name,
                                  QStringLiteral("本账套已有名称为“%1”的凭证类别").arg(c.name)});
            outcome.whole = false;
            continue;
        }
        QStringList codes = Restricted(c) ? Codes(c) : QStringList();
        const QStringList missing = MissingFromChart(target, codes);
        for (const QString &code : missing)
            codes.removeAll(code);
        if (Restricted(c) && codes.isEmpty()) {
            outcome.lines.append({Line::Verdict::LeftOut, c.sign, c.name,
                                  QStringLiteral("限制科目 %1 本账套科目表中没有，“%2”不能没有限制科目")
                                      .arg(missing.join(QLatin1Char(',')), TypeText(c.type))});
            outcome.whole = false;
            continue;
        }
        Insert(*db, c, ++position, codes);
        const std::optional<CategoryState> stored = history::StoredStateOfSign(*db, c.sign);
        log.Record(history::Action::Imported, std::nullopt, stored);
        held.insert(c.sign, *stored);
        if (missing.isEmpty()) {
            outcome.lines.append({Line::Verdict::In, c.sign, c.name, {}});
        } else {
            outcome.lines.append({Line::Verdict::InWithoutSome, c.sign, c.name,
                                  QStringLiteral("本账套科目表中没有 %1，未带入").arg(missing.join(QLatin1Char(',')))});
            outcome.whole = false;
        }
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
