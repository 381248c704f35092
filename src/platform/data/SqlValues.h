#pragma once

#include <QVariant>

namespace vcat::data {

// A value on its way to a bound parameter: small integers widened (the SQLite driver would
// bind them as text), a null QString taken as the empty text; only an empty QVariant is Null.
QVariant ToSql(const QVariant &value);
// A value read from the engine: every kind of null becomes the empty QVariant (Null).
QVariant FromSql(const QVariant &value);

} // namespace vcat::data
