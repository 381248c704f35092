#pragma once

#include "MessageService.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace vcat::test {

// Records every message box and answers it from a script (default: OK, or No for Yes/No).
class ScriptedMessages final : public MessageService {
public:
    struct Shown {
        QString text;
        int style;
        QString title;
    };

    int Show(const QString &text, int style, const QString &title) override
    {
        shown.append({text, style, title});
        if (beforeAnswer)
            beforeAnswer(shown.last());
        if (!answers.empty()) {
            const int a = answers.front();
            answers.pop_front();
            return a;
        }
        return (style & 7) == MsgStyle::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }

    QList<Shown> shown;
    std::deque<int> answers;
    // Runs while a message is open, before it is answered (another operator acting meanwhile).
    std::function<void(const Shown &)> beforeAnswer;

    // Installs a fresh recorder as the message service and gives it back.
    static std::shared_ptr<ScriptedMessages> Install()
    {
        auto recorder = std::make_shared<ScriptedMessages>();
        SetMessageService(recorder);
        return recorder;
    }
};

} // namespace vcat::test
