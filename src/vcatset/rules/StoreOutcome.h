#pragma once

#include "MessageService.h"

#include <QString>

namespace vcat {

// What a piece of storage work came to: done, or refused with the error number (0 when the
// refusal has none) and the message the window shows for it, exactly as worded.
struct StoreOutcome {
    bool done = true;
    int number = 0;
    QString text;
    QString title;
    int style = MsgStyle::Information;

    static StoreOutcome Done() { return {}; }
    static StoreOutcome Refused(int number, const QString &text, const QString &title,
                                int style = MsgStyle::Information)
    {
        return {false, number, text, title, style};
    }
};

// The window's side: a refusal is shown as its message; a done outcome shows nothing.
inline void ShowOutcome(const StoreOutcome &outcome)
{
    if (!outcome.done)
        MsgBox(outcome.text, outcome.style, outcome.title);
}

} // namespace vcat
