#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vcat {

// Where the messages of an output command go: a message box by default, collected lines for
// a caller without a display.
using NoticeSink = std::function<void(const QString &text, int style, const QString &title)>;
NoticeSink MessageBoxNotices();
// Each text appended to lines.
NoticeSink CollectedNotices(QStringList &lines);

} // namespace vcat
