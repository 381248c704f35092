#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace vcat::test {

// Stands in for the user at the modal windows the product opens while the test is blocked in
// the call that opened them. Each window waited for with OnNext goes to its handler, in turn,
// and is closed after it if the handler left it open. A message box nobody waits for is
// recorded and answered: the next scripted answer it offers, else No to a Yes/No question and
// the default button to any other. Any other modal window is left alone (the editor run
// modally) or, with Others::Close, closed, so that a wrong turn fails the test instead of
// hanging it.
class ModalDriver : public QObject {
public:
    enum class Others { LeaveAlone, Close };

    struct Box {
        QString title;
        QString text;
    };

    // What became of one awaited window.
    struct Visit {
        bool seen = false;     // it came
        bool leftOpen = false; // the handler left it open (the driver closed it)
    };

    explicit ModalDriver(Others others = Others::LeaveAlone) : m_others(others)
    {
        connect(&m_poll, &QTimer::timeout, this, &ModalDriver::Look);
        m_poll.start(20);
    }

    // The next modal window of type T (named objectName, when given) goes to handle.
    template <typename T>
    std::shared_ptr<Visit> OnNext(std::function<void(T *)> handle, const QString &objectName = {})
    {
        auto visit = std::make_shared<Visit>();
        m_waits.push_back({[objectName](QWidget *w) {
                               return qobject_cast<T *>(w) && (objectName.isEmpty() || w->objectName() == objectName);
                           },
                           [handle](QWidget *w) { handle(qobject_cast<T *>(w)); }, visit});
        return visit;
    }

    // The buttons to press on the next message boxes, in turn.
    void Answer(QMessageBox::StandardButton button) { m_answers.push_back(button); }
    // A modal window never closed as one of the others (the window under test itself).
    void Spare(QWidget *window) { m_spared = window; }

    // Every message box answered, in order.
    QList<Box> boxes;
    // The same as "title|text" lines.
    QStringList Seen() const
    {
        QStringList lines;
        for (const Box &b : boxes)
            lines << b.title + QLatin1Char('|') + b.text;
        return lines;
    }
    // Runs after a box is recorded and before it is answered (the server pulled away meanwhile).
    std::function<void()> beforeAnswer;

private:
    struct Wait {
        std::function<bool(QWidget *)> matches;
        std::function<void(QWidget *)> handle;
        std::shared_ptr<Visit> visit;
    };

    void Look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || Handling(modal))
            return;
        // A handler may open another modal window: that one is handled while this one waits.
        m_handling.append(modal);
        const QPointer<QWidget> guard(modal);
        if (!m_waits.empty() && m_waits.front().matches(modal)) {
            Wait wait = std::move(m_waits.front());
            m_waits.pop_front();
            wait.visit->seen = true;
            // Qt does not run a timer again while its slot runs: a window the handler opens
            // needs a poll of its own.
            QTimer nested;
            connect(&nested, &QTimer::timeout, this, &ModalDriver::Look);
            nested.start(20);
            wait.handle(modal);
            nested.stop();
            if (guard && guard->isVisible()) {
                wait.visit->leftOpen = true;
                Close(guard);
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            AnswerBox(box);
        } else if (m_others == Others::Close && modal != m_spared) {
            Close(modal);
        }
        m_handling.removeAll(guard);
        m_handling.removeAll(nullptr);
    }

    void AnswerBox(QMessageBox *box)
    {
        boxes.append({box->windowTitle(), box->text()});
        if (beforeAnswer) {
            const auto before = beforeAnswer; // it may clear itself
            before();
        }
        QAbstractButton *button = nullptr;
        if (!m_answers.empty() && box->button(m_answers.front())) {
            button = box->button(m_answers.front());
            m_answers.pop_front();
        } else if (box->button(QMessageBox::Yes)) {
            button = box->button(QMessageBox::No);
        } else {
            button = box->defaultButton();
        }
        if (button)
            button->click();
        else
            box->reject();
    }

    bool Handling(QWidget *w) const
    {
        for (const QPointer<QWidget> &h : m_handling) {
            if (h == w)
                return true;
        }
        return false;
    }

    static void Close(QWidget *w)
    {
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
    }

    Others m_others;
    QTimer m_poll;
    std::deque<Wait> m_waits;
    std::deque<QMessageBox::StandardButton> m_answers;
    QList<QPointer<QWidget>> m_handling;
    QPointer<QWidget> m_spared;
};

} // namespace vcat::test
