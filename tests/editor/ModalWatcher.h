#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <deque>
#include <functional>

namespace vcat::test {

// Stands in for the user at the modal windows a session opens while the test's own code is
// blocked inside the call that opened them: every message box is recorded and answered from a
// script (Esc when the script has run out), and a dialog with a given object name is handed to
// its handler. Other dialogs (the editor, a progress window) are left alone.
class ModalWatcher : public QObject {
public:
    struct Box {
        QString title;
        QString text;
    };

    explicit ModalWatcher(QObject *parent = nullptr) : QObject(parent)
    {
        connect(&m_poll, &QTimer::timeout, this, &ModalWatcher::Look);
        m_poll.start(20);
    }

    // The buttons to press on the next message boxes, in turn.
    void Answer(QMessageBox::StandardButton button) { m_answers.push_back(button); }
    // The next dialog named objectName goes to handler, which must close it.
    void OnDialog(const QString &objectName, std::function<void(QDialog *)> handler)
    {
        m_dialogName = objectName;
        m_dialogHandler = std::move(handler);
    }

    QList<Box> boxes;

private:
    void Look()
    {
        if (m_busy)
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        m_busy = true;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes.append({box->windowTitle(), box->text()});
            QAbstractButton *button = nullptr;
            if (!m_answers.empty()) {
                button = box->button(m_answers.front());
                m_answers.pop_front();
            }
            if (button)
                button->click();
            else
                box->reject();
        } else if (m_dialogHandler && modal->objectName() == m_dialogName) {
            auto handler = std::move(m_dialogHandler);
            m_dialogHandler = nullptr;
            auto *dialog = qobject_cast<QDialog *>(modal);
            handler(dialog);
            // A handler that stopped half way must not leave the session hanging.
            if (dialog && dialog->isVisible())
                dialog->reject();
        }
        m_busy = false;
    }

    QTimer m_poll;
    bool m_busy = false;
    std::deque<QMessageBox::StandardButton> m_answers;
    QString m_dialogName;
    std::function<void(QDialog *)> m_dialogHandler;
};

} // namespace vcat::test
