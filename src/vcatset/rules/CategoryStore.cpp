#include "CategoryStore.h"

#include "DataError.h"
#include "HistoryLog.h"
#include "LimitType.h"
#include "Validation.h"
#include "basVcat.h"

#include <QHash>

#include <optional>

namespace vcat::CategoryStore {
namespace {

using history::CategoryState;
namespace Action = history::Action;

const QString kCategoriesInOrder = QStringLiteral("select * from dsign order by isignseq");
const QString kDeleteLimitCodes = QStringLiteral("delete from dsigns where csign=?");

Database &LedgerDb()
{
    return *basVcat::gLedger()->LedgerDatabase();
}

// The category sets as last opened; a set that is not open (never opened, or let go after a
// failed reopen) is opened here, so no caller ever works on a missing set.
Recordset &Categories()
{
    auto &rs = basVcat::rsDsign();
    if (!rs)
        rs = LedgerDb().OpenRecordset(kCategoriesInOrder, dbOpenDynaset);
    return *rs;
}

Recordset &LimitCodeRows()
{
    auto &rs = basVcat::rsDsigns();
    if (!rs)
        rs = LedgerDb().OpenRecordset(QStringLiteral("dsigns"), dbOpenDynaset);
    return *rs;
}

// A Null field reads as the empty text.
QString FieldText(const Recordset &rs, const QString &name)
{
    const QVariant value = rs.Fields(name).Value;
    return value.isNull() ? QString() : value.toString();
}

// The id in its signed form: a blank stands where a minus sign would.
QString SignedIdText(const QVariant &id)
{
    if (id.isNull())
        return QString();
    const qlonglong n = id.toLongLong();
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

} // namespace

// Leading blanks skipped, reading stops at the first character that is not part of the number.
qlonglong IdNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
        ++i;
    return text.mid(start, i - start).toLongLong();
}

namespace {

// The type text as stored: a text naming no type gives the empty (invalid) value, which the
// data layer stores as Null, so the category reads back like an untyped preset row.
QVariant StoredType(const QString &typeText)
{
    return ConvertLimitType(typeText, HostFalse);
}

void AddLimitCodes(const QString &sign, const QStringList &codes)
{
    Recordset &rs = LimitCodeRows();
    for (const QString &code : codes) {
        rs.AddNew();
        rs.Collect(QStringLiteral("cSign"), sign);
        rs.Collect(QStringLiteral("cCode"), code);
        rs.Update();
    }
}

// An empty code before the first one adds nothing, so no list starts with a comma.
void AppendCode(QString &codes, const QString &code)
{
    if (codes.isEmpty())
        codes = code;
    else
        codes += QLatin1Char(',') + code;
}

// Every sign's codes as GetLimitCodes gives them, from one unordered read of the table: a
// sign's rows come in the same table order as its own query returns them.
// Streamed where the database can: a ledger may hold many codes, and only their joined text is kept.
QHash<QString, QString> AllLimitCodes()
{
    QHash<QString, QString> codes;
    const auto text = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    LedgerDb().ForEachRow(QStringLiteral("select csign, ccode from dsigns"), {QStringLiteral("cSign"), QStringLiteral("cCode")},
                          {}, [&](const QVariantList &row) { AppendCode(codes[text(row.at(0))], text(row.at(1))); });
    return codes;
}

// A failure as the user reads it: the number, one blank, the description.
QString NumberedText(int number, const QString &description)
{
    return QString::number(number) + QLatin1Char(' ') + description;
}

// The row's record was deleted by somebody else since the grid was loaded.
class RecordGone final : public std::exception {};

QString WriteNewRow(const SaveRowInput &input)
{
    Recordset &rs = Categories();
    rs.AddNew();
    rs.Collect(QStringLiteral("cSign"), input.sign);
    rs.Collect(QStringLiteral("isignseq"), input.row);
    rs.Collect(QStringLiteral("ctext"), input.name);
    rs.Collect(QStringLiteral("itype"), input.typeNull ? QVariant() : StoredType(input.typeText));
    rs.Update();
    rs.SetBookmark(rs.LastModified());
    return QString::number(rs.Fields(QStringLiteral("i_id")).Value.toLongLong());
}

// The category as it was before the save.
CategoryState WriteExistingRow(const SaveRowInput &input)
{
    Recordset &rs = Categories();
    const qlonglong id = IdNumber(input.id);
    rs.FindFirst(QStringLiteral("i_id=?"), {id});
    if (rs.NoMatch())
        throw RecordGone();
    // The sign as stored now, not as the set read it at load: another operator may have renamed
    // the category since and given its old sign to another one, whose codes must stay.
    const std::optional<CategoryState> before = history::StoredStateOfId(LedgerDb(), id);
    if (!before)
        throw RecordGone();
    const QString oldSign = before->sign;
    rs.Edit();
    // The sign of a category in use is what its vouchers carry: never rewritten here.
    if (!input.inUse)
        rs.Collect(QStringLiteral("cSign"), input.sign);
    rs.Collect(QStringLiteral("isignseq"), input.row);
    rs.Collect(QStringLiteral("ctext"), input.name);
    if (!input.keepType)
        rs.Collect(QStringLiteral("itype"), input.typeNull ? QVariant() : StoredType(input.typeText));
    rs.Update();
    if (!input.inUse && oldSign != input.sign)
        LedgerDb().Execute(kDeleteLimitCodes, {oldSign});
    LedgerDb().Execute(kDeleteLimitCodes, {input.sign});
    return *before;
}

struct MovedCategory {
    QString sign;
    qint32 position = 0;
};

// Keeps a statement's parameters well below every engine's limit.
constexpr qsizetype kMovedPerStatement = 200;

// "case csign when ? then cast(? as integer) ... end", its parameters appended to params. The
// cast tells PostgreSQL the type of a parameter it would otherwise take for text.
QString PositionBySign(const QList<MovedCategory> &moved, QVariantList &params)
{
    QString text = QStringLiteral("case csign");
    for (const MovedCategory &m : moved) {
        text += QStringLiteral(" when ? then cast(? as integer)");
        params << m.sign << m.position;
    }
    return text + QStringLiteral(" end");
}

// The lines of the moved categories, those not yet at their new position, in one statement.
void RenumberMovedLines(const QList<MovedCategory> &moved)
{
    QVariantList params;
    QString statement = QStringLiteral("update GL_accvouch set isignseq=") + PositionBySign(moved, params)
                        + QStringLiteral(" where csign in (");
    for (qsizetype i = 0; i < moved.size(); ++i) {
        statement += i ? QStringLiteral(",?") : QStringLiteral("?");
        params << moved.at(i).sign;
    }
    statement += QStringLiteral(") and (isignseq is null or isignseq<>") + PositionBySign(moved, params)
                 + QStringLiteral(")");
    LedgerDb().Execute(statement, params);
}

} // namespace

void OpenCategorySets()
{
    basVcat::rsDsign() = LedgerDb().OpenRecordset(kCategoriesInOrder, dbOpenDynaset);
    // Only a save adds to it: nothing of dsigns is read or checked before then.
    basVcat::rsDsigns() = LedgerDb().OpenRecordsetOnUse(QStringLiteral("dsigns"), dbOpenDynaset);
}

QList<CategoryRow> ReadCategoryRows()
{
    QList<CategoryRow> rows;
    Recordset &rs = Categories();
    if (rs.RecordCount() == 0)
        return rows;
    // The codes of every category in one read, on the first restricted category.
    std::optional<QHash<QString, QString>> codesBySign;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QVariant itype = rs.Fields(QStringLiteral("itype")).Value;
        const QString sign = FieldText(rs, QStringLiteral("cSign"));
        // Unrestricted and untyped categories show no codes, whatever dsigns still holds.
        const bool unrestricted = itype.isNull() || itype.toLongLong() == NoLimit;
        if (!unrestricted && !codesBySign)
            codesBySign = AllLimitCodes();
        rows.append({SignedIdText(rs.Fields(QStringLiteral("i_id")).Value), sign,
                     FieldText(rs, QStringLiteral("ctext")),
                     ConvertLimitType(itype, HostTrue).toString(),
                     unrestricted ? QString() : codesBySign->value(sign), itype.isNull()});
    }
    return rows;
}

QString GetLimitCodes(const QString &csign)
{
    auto rs = LedgerDb().OpenRecordset(QStringLiteral("select * from dsigns where csign=?"),
                                       dbOpenSnapshot, {csign});
    QString codes;
    if (rs->RecordCount() == 0)
        return codes;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        AppendCode(codes, FieldText(*rs, QStringLiteral("cCode")));
    rs->Close();
    return codes;
}

QString IsCategoryUsed(const QString &csign)
{
    QString sign = csign;
    return basVcat::gLedger()->CategoryUsage(sign);
}

SaveRowResult TrySaveCategoryRow(const SaveRowInput &input)
{
    SaveRowResult result;
    // Rolled back before the caller shows any message: no row lock is held while a box waits.
    try {
        auto workspace = basVcat::gLedger()->LedgerWorkspace();
        TransactionScope transaction(*workspace);
        std::optional<CategoryState> before;
        qlonglong id = 0;
        if (input.isNew) {
            result.newId = WriteNewRow(input);
            id = result.newId.toLongLong();
        } else {
            id = IdNumber(input.id);
            before = WriteExistingRow(input);
            result.typeBefore = before->type;
        }
        if (!input.limitCodes.isEmpty()) {
            result.codes = SplitCodes(input.limitCodes);
            AddLimitCodes(input.sign, result.codes);
        }
        history::HistoryLog(*basVcat::gLedger())
            .Record(input.isNew ? Action::Added : Action::Changed, before, history::StoredStateOfId(LedgerDb(), id));
        transaction.Commit();
    } catch (const RecordGone &) {
        return {false, result.newId, {},
                StoreOutcome::Refused(0, QStringLiteral("此凭证类别已经被其他用户删除！"),
                                      QStringLiteral("提示信息")),
                true};
    } catch (const DataError &e) {
        return {false, result.newId, {},
                StoreOutcome::Refused(e.Number(), NumberedText(e.Number(), e.Description()),
                                      QStringLiteral("提示"))};
    }
    result.ok = true;
    return result;
}

SaveRowResult SaveCategoryRow(const SaveRowInput &input)
{
    SaveRowResult result = TrySaveCategoryRow(input);
    ShowOutcome(result.refusal);
    return result;
}

int DeleteCategorySign(const QString &csign)
{
    try {
        auto workspace = basVcat::gLedger()->LedgerWorkspace();
        TransactionScope transaction(*workspace);
        const std::optional<CategoryState> before = history::StoredStateOfSign(LedgerDb(), csign);
        // The codes first, so that a schema tying dsigns to dsign does not refuse the category.
        LedgerDb().Execute(kDeleteLimitCodes, {csign});
        LedgerDb().Execute(QStringLiteral("delete from dsign where csign=?"), {csign});
        history::HistoryLog(*basVcat::gLedger()).Record(Action::Deleted, before, std::nullopt);
        transaction.Commit();
    } catch (const DataError &e) {
        return e.Number();
    }
    // Committed: nothing from here on makes the delete a failure.
    try {
        basVcat::rsDsign() = LedgerDb().OpenRecordset(kCategoriesInOrder, dbOpenDynaset);
    } catch (const DataError &) {
        // No stale set stays behind: it is opened again on its next use.
        basVcat::rsDsign().reset();
    }
    return 0;
}

namespace {

// Signs of the categories stored under the ids, in the ids' order; ids no longer stored drop out.
QStringList SignsOfIds(const QList<qlonglong> &ids)
{
    QHash<qlonglong, QString> signById;
    auto rs = LedgerDb().OpenRecordset(QStringLiteral("select i_id, csign from dsign"), dbOpenSnapshot);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        signById.insert(rs->Fields(QStringLiteral("i_id")).Value.toLongLong(), FieldText(*rs, QStringLiteral("csign")));
    rs->Close();
    QStringList signs;
    for (qlonglong id : ids) {
        if (signById.contains(id))
            signs.append(signById.value(id));
    }
    return signs;
}

// The renumbering inside the caller's transaction, one history entry per category that moves.
void WriteOrder(const QStringList &signs)
{
    // The positions as stored only choose the statements: either way every line of a category
    // ends with the category's new position.
    const QHash<QString, CategoryState> stored = history::StoredStates(LedgerDb());
    history::HistoryLog log(*basVcat::gLedger());
    // Rows that already hold their position are left alone: after swapping two categories
    // only their vouchers are written.
    const QString renumberCategory = QStringLiteral("update dsign set isignseq=? where csign=?")
                                     + QStringLiteral(" and (isignseq<? or isignseq>? or isignseq is null)");
    // A category that keeps its place is checked through the index on (csign, isignseq), one
    // range a statement (below, above and without the position), each empty when its lines are
    // right. As one condition SQLite would walk every index entry of the sign.
    const QString renumberVouchers = QStringLiteral("update GL_accvouch set isignseq=? where csign=?");
    const QString below = renumberVouchers + QStringLiteral(" and isignseq<?");
    const QString above = renumberVouchers + QStringLiteral(" and isignseq>?");
    const QString unset = renumberVouchers + QStringLiteral(" and isignseq is null");
    QList<MovedCategory> moved;
    for (qint32 i = 1; i <= signs.size(); ++i) {
        const QString &sign = signs.at(i - 1);
        LedgerDb().Execute(renumberCategory, {i, sign, i, i});
        const auto was = stored.constFind(sign);
        if (was == stored.constEnd() || was->position.isNull() || was->position.toLongLong() != i) {
            moved.append({sign, i});
            if (was != stored.constEnd()) {
                CategoryState now = *was;
                now.position = i;
                log.Record(Action::Reordered, *was, now);
            }
            continue;
        }
        LedgerDb().Execute(below, {i, sign, i});
        LedgerDb().Execute(above, {i, sign, i});
        LedgerDb().Execute(unset, {i, sign});
    }
    // The lines of the categories that move all change: one pass over them, whatever the
    // ledger's order of lines, rather than one per category through lines of every category.
    for (qsizetype from = 0; from < moved.size(); from += kMovedPerStatement)
        RenumberMovedLines(moved.mid(from, kMovedPerStatement));
}

} // namespace

StoreOutcome TryDeleteCategorySign(const QString &csign)
{
    const int number = DeleteCategorySign(csign);
    if (number == 0)
        return StoreOutcome::Done();
    const QString title = QStringLiteral("提示信息");
    if (number == DataErrorNumber::RelatedRecords)
        return StoreOutcome::Refused(number, QStringLiteral("凭证类别已被其他系统使用，不能删除！"), title);
    // A lock, a read-only or damaged ledger, a lost connection: nothing was deleted, and the
    // user reads why, not that somebody else deleted the category.
    return StoreOutcome::Refused(number, NumberedText(number, DataErrorText(number)), title);
}

void SaveOrder(const QStringList &signs)
{
    if (signs.isEmpty())
        return;
    // All or nothing: a half-renumbered ledger would print its books in a mixed order.
    auto workspace = basVcat::gLedger()->LedgerWorkspace();
    TransactionScope transaction(*workspace);
    WriteOrder(signs);
    transaction.Commit();
}

void SaveOrderOfIds(const QList<qlonglong> &ids)
{
    if (ids.isEmpty())
        return;
    auto workspace = basVcat::gLedger()->LedgerWorkspace();
    TransactionScope transaction(*workspace);
    // The signs as stored now, read inside the transaction: a sign shown in the grid may be an
    // edit that was never saved.
    const QStringList signs = SignsOfIds(ids);
    if (!signs.isEmpty())
        WriteOrder(signs);
    transaction.Commit();
}

StoreOutcome TrySaveOrderOfIds(const QList<qlonglong> &ids)
{
    try {
        SaveOrderOfIds(ids);
    } catch (const DataError &e) {
        return StoreOutcome::Refused(e.Number(), NumberedText(e.Number(), e.Description()),
                                     QStringLiteral("提示"));
    }
    return StoreOutcome::Done();
}

bool OrderHeldBy(const QList<qlonglong> &ids)
{
    QHash<qlonglong, QVariant> positionById;
    auto rs = LedgerDb().OpenRecordset(QStringLiteral("select i_id, isignseq from dsign"), dbOpenSnapshot);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        positionById.insert(rs->Fields(QStringLiteral("i_id")).Value.toLongLong(),
                            rs->Fields(QStringLiteral("isignseq")).Value);
    rs->Close();
    std::optional<qlonglong> last;
    for (qlonglong id : ids) {
        const auto found = positionById.constFind(id);
        if (found == positionById.constEnd())
            continue;
        // Without a position, or sharing one, a category has no place of its own.
        if (found->isNull() || (last && found->toLongLong() <= *last))
            return false;
        last = found->toLongLong();
    }
    return true;
}

std::optional<StoredCategory> StoredUnder(const QString &idText)
{
    const QString id = idText.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    auto rs = LedgerDb().OpenRecordset(QStringLiteral("select cSign, ctext from dsign where i_id=?"), dbOpenSnapshot,
                                       {id.toLongLong()});
    if (rs->Eof())
        return std::nullopt;
    StoredCategory stored{FieldText(*rs, QStringLiteral("cSign")), FieldText(*rs, QStringLiteral("ctext"))};
    rs->Close();
    return stored;
}

std::optional<CategoryRule> StoredRuleUnder(const QString &idText)
{
    const QString id = idText.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const std::optional<history::CategoryState> stored = history::StoredStateOfId(LedgerDb(), id.toLongLong());
    if (!stored)
        return std::nullopt;
    CategoryRule rule;
    rule.sign = stored->sign;
    rule.name = stored->name;
    rule.itype = stored->type;
    rule.codes = stored->codes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    return rule;
}

} // namespace vcat::CategoryStore
