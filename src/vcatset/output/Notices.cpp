/*
 * Provides the two notice sinks: one shows each message in a box with its style and title, the
 * other appends only its text to a caller's list held by reference.
 */
#include "Notices.h"

#include "MessageService.h"

namespace vcat {

NoticeSink MessageBoxNotices()
{
    return [](const QString &text, int style, const QString &title) { MsgBox(text, style, title); };
}

NoticeSink CollectedNotices(QStringList &lines)
{
    return [&lines](const QString &text, int, const QString &) { lines.append(text); };
}

} // namespace vcat
