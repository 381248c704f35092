#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

namespace vcat::test {

// Answers the real message boxes of the product as they come up, from a timer, and records
// each as "title|text". Yes/No questions take the next of answers (No when none is left);
// every other box is confirmed with its default button.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { AnswerOpenBox(); });
        m_timer.start(20);
    }

    QStringList seen;
    std::deque<QMessageBox::StandardButton> answers;
    // Runs after a box is recorded and before it is answered, e.g. to pull the server away
    // while a question is open.
    std::function<void()> beforeAnswer;

private:
    void AnswerOpenBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_answering)
            return;
        m_answering = box;
        seen << box->windowTitle() + QLatin1Char('|') + box->text();
        if (beforeAnswer)
            beforeAnswer();
        QAbstractButton *button = box->defaultButton();
        if (box->button(QMessageBox::Yes)) {
            QMessageBox::StandardButton answer = QMessageBox::No;
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            button = box->button(answer);
        }
        if (button)
            button->click();
        else
            box->reject();
        m_answering = nullptr;
    }

    QTimer m_timer;
    QMessageBox *m_answering = nullptr;
};

} // namespace vcat::test
