#pragma once

#include <QStringList>

namespace vcat::app {

// Qt's own options of a window program (-platform NAME, -style NAME, -reverse, ...), written
// with one or two dashes, "name value" or "name=value". QApplication takes them out of argv
// itself; our parser must not see them.
struct SplitArguments {
    QStringList own; // for our parser
    QStringList qt;  // Qt's, in order
    QString platform; // the value of -platform, if given
};

SplitArguments SplitQtOptions(const QStringList &args);

} // namespace vcat::app
