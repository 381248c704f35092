#pragma once

#include <QString>

#include <functional>

namespace vcat {

// Where the messages of an output command go: a message box by default, collected lines for
// a caller without a display.
using NoticeSink = std::function<void(const QString &text, int style, const QString &title)>;
NoticeSink MessageBoxNotices();

} // namespace vcat
