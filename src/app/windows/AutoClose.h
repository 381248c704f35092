#pragma once

#include "KeyScript.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QDialog;
class QTimer;

namespace vcat::app {

// Automation hook: with VCAT_AUTOCLOSE_MS=N in the environment, every N ms the active modal
// window (dialog or message box) is reported on stdout as one line
//   autoclose: <class> [<title>] <message text, for a message box>
// and closed as by Esc. Scripts and the end-to-end tests use it to see which window opened
// without anybody at the screen. Without the variable it does nothing.
// With VCAT_AUTOKEYS as well (keys as KeyScript reads them), a window other than a message box
// is first typed into, one key per tick, until the keys are used up; message boxes are still
// reported and closed at once.
// The close is queued, so a box that a window raises while closing is reported and closed by a
// later tick. A window that kept itself open after its close (the box refused to let it go) is
// hidden at the next tick, as when the application quits: a scripted run always ends.
class AutoClose : public QObject {
    Q_OBJECT
public:
    explicit AutoClose(QObject *parent = nullptr);

private:
    void CloseActiveModal();

    std::unique_ptr<KeyScript> m_keys;
    QPointer<QDialog> m_keptOpen;
};

} // namespace vcat::app
