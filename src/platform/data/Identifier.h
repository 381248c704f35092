#pragma once

#include <QString>

namespace vcat::data {

// Names that go into SQL text (tables, columns, databases) must pass this strict pattern:
// an ASCII letter or underscore, then letters, digits or underscores, at most 63 in all.
bool IsIdentifier(const QString &name);
// Throws DataError 3000 naming what for a name that fails IsIdentifier.
QString CheckedIdentifier(const QString &name, const QString &what);
// The checked name between double quotes, for names that must keep their letter case.
QString QuotedIdentifier(const QString &name);

} // namespace vcat::data
