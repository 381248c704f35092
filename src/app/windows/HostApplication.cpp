/*
 * Provides the window program's application object and its failure reporting. notify runs every
 * event delivery inside Guarded. A Failure that escapes a handler is counted and shown in a box,
 * and the event is reported as not handled. The ShowFailure overloads write one stderr line and,
 * on request, a critical message box.
 */
#include "HostApplication.h"

#include "ConsoleLines.h"
#include "DataError.h"
#include "Failure.h"
#include "MessageService.h"

#include <QFont>

namespace vcat::app {

HostApplication::HostApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("vcatset"));
    // With only Noto CJK installed Qt may pick its Japanese face for Chinese text.
    QFont chinese = font();
    // The families are tried in order, so the simplified-Chinese face wins whenever it is
    // installed.
    chinese.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    setFont(chinese);
}

bool HostApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); },
            [this](const Failure &f) {
                // The count is read back through FailuresShown, so the session exits with 1.
                // handled stays false for the failed event.
                ++m_failuresShown;
                ShowFailure(f, true);
            });
    return handled;
}

void ShowFailure(int number, const QString &description, bool withBox)
{
    FailureLine(number, description);
    if (withBox)
        MsgBox(QStringLiteral("错误 %1：%2").arg(number).arg(description), MsgStyle::Critical,
               QStringLiteral("错误信息"));
}

} // namespace vcat::app

namespace vcat::app {

// Converts the error to a Failure whose detail is the full developer line, so both overloads print
// the same way.
void ShowFailure(const DataError &error, bool withBox)
{
    ShowFailure(Failure{error.Number(), error.Description(), DataErrorDetail(error)}, withBox);
}

void ShowFailure(const Failure &failure, bool withBox)
{
    FailureLine(failure);
    if (withBox)
        MsgBox(QStringLiteral("错误 %1：%2").arg(failure.number).arg(failure.description), MsgStyle::Critical,
               QStringLiteral("错误信息"));
}

} // namespace vcat::app
