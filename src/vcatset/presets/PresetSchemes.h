#pragma once

#include <QList>
#include <QString>

namespace vcat {

// The five classification schemes of the preset dialog; option i is scheme i.
inline constexpr int PresetSchemeCount = 5;
inline constexpr int UserDefinedScheme = 4;

// One category a scheme writes into dsign.
struct PresetCategory {
    QString sign;
    qint32 seq = 0;   // isignseq
    QString name;
};

// Caption of option `scheme`: its category names joined by single blanks (text 19 for the
// user-defined scheme). Each part is looked up on its own.
QString PresetCaption(int scheme);
// The categories of `scheme` in the order they are written; empty for the user-defined one.
QList<PresetCategory> PresetCategories(int scheme);

} // namespace vcat
