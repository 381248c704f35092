#pragma once

#include <QList>
#include <QString>

namespace vcat::ledger {

struct ChartAccount {
    QString code;
    QString name;
    int grade;  // 1 for four-digit codes, 2 for six-digit ones
    bool leaf;  // no account below it
};

// The level-1 accounts of the standard chart for enterprises, with a few level-2 accounts.
QList<ChartAccount> StandardChart();

} // namespace vcat::ledger
