#include "AutoClose.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace vcat::app {

AutoClose::AutoClose(QObject *parent) : QObject(parent)
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VCAT_AUTOCLOSE_MS", &ok);
    if (!ok || ms <= 0)
        return;
    const QString keys = qEnvironmentVariable("VCAT_AUTOKEYS");
    if (!keys.isEmpty()) {
        m_keys = std::make_unique<KeyScript>(keys);
        for (const QString &word : m_keys->Unknown())
            std::fprintf(stderr, "vcatset: VCAT_AUTOKEYS: %s?\n", word.toUtf8().constData());
    }
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AutoClose::CloseActiveModal);
    timer->start(ms);
}

void AutoClose::CloseActiveModal()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    if (m_keys && !qobject_cast<QMessageBox *>(dialog) && m_keys->Next(dialog))
        return;
    QString line = QStringLiteral("autoclose: %1 [%2]")
                       .arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle());
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        line += QLatin1Char(' ') + box->text();
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    if (dialog == m_keptOpen) {
        // Its own close kept it: its modal loop ends without done(), as when the program quits.
        dialog->hide();
        return;
    }
    // Queued: this tick ends before reject() can raise a box, so the timer can close that box.
    QMetaObject::invokeMethod(
        this,
        [this, target = QPointer<QDialog>(dialog)] {
            if (!target)
                return;
            target->reject();
            if (target && target->isVisible())
                m_keptOpen = target;
        },
        Qt::QueuedConnection);
}

} // namespace vcat::app
