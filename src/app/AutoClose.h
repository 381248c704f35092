#pragma once

#include "KeyScript.h"

#include <QObject>

#include <memory>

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
class AutoClose : public QObject {
    Q_OBJECT
public:
    explicit AutoClose(QObject *parent = nullptr);

private:
    void CloseActiveModal();

    std::unique_ptr<KeyScript> m_keys;
};

} // namespace vcat::app
