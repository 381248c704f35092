#pragma once

#include "DataError.h"
#include "MessageService.h"
#include "ShownFailures.h"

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

// A refusal that carries an error number is a failure of the database, which the host learns
// of when the call ends; a delete refused by related rows answers like the in-use check.
inline bool IsFailure(const StoreOutcome &outcome)
{
    return !outcome.done && outcome.number != 0 && outcome.number != DataErrorNumber::RelatedRecords;
}

// The window's side: a refusal is shown as its message; a done outcome shows nothing.
inline void ShowOutcome(const StoreOutcome &outcome)
{
    if (IsFailure(outcome))
        basVcat::NoteFailureShown(outcome.number);
    if (!outcome.done)
        MsgBox(outcome.text, outcome.style, outcome.title);
}

} // namespace vcat
