/*
 * Sets up the window application object: it names the application, prefers a simplified Chinese
 * font, and catches exceptions that escape event handling, so that each one is counted in
 * m_failuresShown and shown as a failure line and a message box instead of ending the program.
 */
#include "HostApplication.h"

#include "ConsoleLines.h"
#include "DataError.h"
#include "MessageService.h"

#include <QFont>

namespace vcat::app {

HostApplication::HostApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("vcatset"));
    // With only Noto CJK installed Qt may pick its Japanese face for Chinese text.
    QFont chinese = font();
    chinese.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    setFont(chinese);
}

// After a caught exception the event is reported as unhandled (false), and the event loop goes on.
bool HostApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DataError &e) {
        ++m_failuresShown;
        ShowFailure(e.Number(), e.Description(), true);
    } catch (const std::exception &e) {
        ++m_failuresShown;
        ShowFailure(DataErrorNumber::Other, QString::fromLocal8Bit(e.what()), true);
    }
    return false;
}

// The failure line on stderr is always written; the critical box is added only when withBox is
// set.
void ShowFailure(int number, const QString &description, bool withBox)
{
    FailureLine(number, description);
    if (withBox)
        MsgBox(QStringLiteral("错误 %1：%2").arg(number).arg(description), MsgStyle::Critical,
               QStringLiteral("错误信息"));
}

} // namespace vcat::app
