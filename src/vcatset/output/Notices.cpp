#include "Notices.h"

#include "MessageService.h"

namespace vcat {

NoticeSink MessageBoxNotices()
{
    return [](const QString &text, int style, const QString &title) { MsgBox(text, style, title); };
}

} // namespace vcat
