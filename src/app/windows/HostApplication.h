#pragma once

#include <QApplication>

namespace vcat {
class DataError;
struct Failure;
}

namespace vcat::app {

// The host's application object: a failure that escapes an event handler of a window is shown
// with its number and description instead of ending the program, and the window stays open.
class HostApplication : public QApplication {
    Q_OBJECT
public:
    HostApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Failures shown this way so far: the session that saw one ends with exit code 1.
    int FailuresShown() const { return m_failuresShown; }

private:
    int m_failuresShown = 0;
};

// Reports a failure that reached the host: one line on stderr and, when withBox, a message box.
void ShowFailure(int number, const QString &description, bool withBox);
void ShowFailure(const DataError &error, bool withBox);
void ShowFailure(const Failure &failure, bool withBox);

} // namespace vcat::app
