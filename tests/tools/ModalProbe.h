#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vcat::test {

// Runs act on the next modal window once its own event loop runs, then closes it if act left
// it open, so a window that ignores the test cannot hang the suite. Returns through seen
// whether a modal window of type W came at all, and through leftOpen whether act left it open.
template <typename W>
void OnNextModal(const std::function<void(W *)> &act, bool *seen = nullptr, bool *leftOpen = nullptr)
{
    QTimer::singleShot(0, qApp, [act, seen, leftOpen] {
        QWidget *modal = QApplication::activeModalWidget();
        W *window = qobject_cast<W *>(modal);
        if (seen)
            *seen = window != nullptr;
        if (window)
            act(window);
        const bool open = modal && modal->isVisible();
        if (leftOpen)
            *leftOpen = open;
        if (open)
            modal->close();
    });
}

} // namespace vcat::test
