#pragma once

#include <QObject>

class QTimer;

namespace vcat::app {

// Automation hook: with VCAT_AUTOCLOSE_MS=N in the environment, every N ms the active modal
// window (dialog or message box) is reported on stdout as one line
//   autoclose: <class> [<title>] <message text, for a message box>
// and closed as by Esc. Scripts and the end-to-end tests use it to see which window opened
// without anybody at the screen. Without the variable it does nothing.
class AutoClose : public QObject {
    Q_OBJECT
public:
    explicit AutoClose(QObject *parent = nullptr);

private:
    void CloseActiveModal();
};

} // namespace vcat::app
