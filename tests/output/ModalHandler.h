#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vcat::test {

// Hands the next modal window of type T to handle once it is up, as a user would meet it.
// Gives up after a while, so a window that never comes cannot hold the handler forever; a
// modal window of another type is closed, so a wrong turn fails the test instead of hanging.
template <typename T> void OnNextModal(const std::function<void(T *)> &handle)
{
    auto *timer = new QTimer;
    timer->setInterval(25);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, handle] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *window = qobject_cast<T *>(modal)) {
            timer->stop();
            timer->deleteLater();
            handle(window);
        } else if (modal) {
            modal->close();
        } else if (++*tries > 400) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace vcat::test
