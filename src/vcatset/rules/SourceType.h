#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace vcat {
class Database;
}

namespace vcat::CategoryImport {

// Each source category's type as the engine holds it (a SQLite column takes any value), by sign.
QHash<QString, QVariant> StoredTypes(Database &source);

// The type as stored when it is no whole number ("实数 4.6", "文本“abc”", "二进制数据 X'01'");
// none for a whole number or Null (an untyped category).
std::optional<QString> NotWholeNumber(const QVariant &stored);

} // namespace vcat::CategoryImport
