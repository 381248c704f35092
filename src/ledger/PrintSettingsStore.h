#pragma once

#include "SqlDatabase.h"

#include <QString>
#include <QStringList>

namespace vcat::ledger {

// Page settings saved per operator and key in the settings database: a list of texts, of
// which the first two are the paper size code and "True"/"False" for landscape.
namespace PrintSettingsStore {

// What a key never saved gives: A4 (paper code 9), portrait.
QStringList Defaults();
// The saved list, completed from Defaults() where it is shorter.
QStringList Load(data::SqlDatabase &settings, const QString &operatorName, const QString &key);
void Save(data::SqlDatabase &settings, const QString &operatorName, const QString &key,
          const QStringList &values);

} // namespace PrintSettingsStore
} // namespace vcat::ledger
