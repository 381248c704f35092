#pragma once

#include <QPointer>
#include <QWidget>

namespace vcat {

// The busy pointer over a window for as long as this lives; the default pointer comes back on
// every way out, a failure included.
class BusyPointer {
public:
    explicit BusyPointer(QWidget &window) : m_window(&window) { window.setCursor(Qt::WaitCursor); }
    ~BusyPointer()
    {
        if (m_window)
            m_window->unsetCursor();
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    QPointer<QWidget> m_window;
};

} // namespace vcat
