/*
 * Keeps an operator's page settings for one key as numbered rows of sys_printset, one row per list
 * item. Load pads a short or empty result from Defaults, and Save replaces all rows of the
 * operator and key in one transaction.
 */
#include "PrintSettingsStore.h"


namespace vcat::ledger::PrintSettingsStore {

QStringList Defaults()
{
    return {QStringLiteral("9"), QStringLiteral("False")};
}

QStringList Load(data::SqlDatabase &settings, const QString &operatorName, const QString &key)
{
    QStringList values;
    auto rs = settings.OpenRecordset(
        QStringLiteral("SELECT cValue FROM sys_printset WHERE cOperator = ? AND cKey = ? ORDER BY iItem"),
        dbOpenSnapshot, {operatorName, key});
    // The cursor moves to the first row only when there is one, so a key never saved goes straight
    // to the defaults.
    if (!rs->Eof())
        rs->MoveFirst();
    for (; !rs->Eof(); rs->MoveNext())
        values.append(rs->Fields(QStringLiteral("cValue")).Value.toString());
    rs->Close();
    const QStringList defaults = Defaults();
    // Only missing trailing items are filled. A saved list of just "11" becomes "11", "False", and
    // items past the defaults' length stay as saved.
    for (qsizetype i = values.size(); i < defaults.size(); ++i)
        values.append(defaults.at(i));
    return values;
}

void Save(data::SqlDatabase &settings, const QString &operatorName, const QString &key,
          const QStringList &values)
{
    // The delete and the inserts run in one transaction, committed only after the last insert.
    TransactionScope scope(settings);
    settings.Execute(QStringLiteral("DELETE FROM sys_printset WHERE cOperator = ? AND cKey = ?"),
                     {operatorName, key});
    // iItem is the list position from 0, which Load's ORDER BY restores. An empty list leaves no
    // rows, so Load then gives the defaults.
    for (qsizetype i = 0; i < values.size(); ++i)
        settings.Execute(QStringLiteral("INSERT INTO sys_printset (cOperator, cKey, iItem, cValue) VALUES (?, ?, ?, ?)"),
                         {operatorName, key, int(i), values.at(i)});
    scope.Commit();
}

} // namespace vcat::ledger::PrintSettingsStore
