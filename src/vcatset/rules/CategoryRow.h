#pragma once

#include <QString>
#include <QStringList>

namespace vcat {

// One category as the grid shows it, in column order 0..4.
struct CategoryRow {
    QString id;       // i_id as text; " 12" when read from storage
    QString sign;
    QString name;
    QString typeText;
    QString codes;    // restricted account codes, one comma list
    bool typeNull = false;   // itype is Null, as the preset schemes leave it

    QStringList Cells() const { return {id, sign, name, typeText, codes}; }
    // The five texts joined by TAB.
    QString RowText() const { return Cells().join(QLatin1Char('\t')); }
    bool operator==(const CategoryRow &) const = default;
};

} // namespace vcat
