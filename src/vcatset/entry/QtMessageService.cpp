#include "QtMessageService.h"

#include "QtChineseTexts.h"

#include <QApplication>

#include <cstdio>

namespace vcat {
namespace {

using SB = QMessageBox::StandardButton;

QList<SB> ButtonsOf(int style)
{
    switch (style & 7) {
    case 1: return {SB::Ok, SB::Cancel};
    case 2: return {SB::Abort, SB::Retry, SB::Ignore};
    case 3: return {SB::Yes, SB::No, SB::Cancel};
    case 4: return {SB::Yes, SB::No};
    case 5: return {SB::Retry, SB::Cancel};
    default: return {SB::Ok};
    }
}

QMessageBox::Icon IconOf(int style)
{
    switch (style & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

bool FallbackInForce() { return !HasMessageService(); }

} // namespace

MessageBoxLook LookOf(int style)
{
    const QList<SB> buttons = ButtonsOf(style);
    MessageBoxLook look;
    look.icon = IconOf(style);
    look.buttons = {};
    for (SB b : buttons)
        look.buttons |= b;
    const int index = qMin<int>((style >> 8) & 3, buttons.size() - 1);
    look.defaultButton = buttons.at(index);
    return look;
}

int AnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case SB::Cancel: return 2;
    case SB::Abort: return 3;
    case SB::Retry: return 4;
    case SB::Ignore: return 5;
    case SB::Yes: return MsgAnswer::Yes;
    case SB::No: return MsgAnswer::No;
    default: return MsgAnswer::Ok;
    }
}

int QtMessageService::Show(const QString &text, int style, const QString &title)
{
    const MessageBoxLook look = LookOf(style);
    // No widgets without a QApplication (it may already be gone when the host shuts down):
    // nobody can answer, so the default button stands.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        std::fprintf(stderr, "[%s] %s\n", title.toUtf8().constData(), text.toUtf8().constData());
        return AnswerOf(look.defaultButton);
    }
    LoadQtChineseTexts();
    QMessageBox box(look.icon, title, QString(), look.buttons, QApplication::activeWindow());
    // Texts may come from the ledger (function names, usage texts): shown as text, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setDefaultButton(look.defaultButton);
    box.exec();
    // Esc or the title bar's close gives the escape button, which Qt picks per button set.
    const auto clicked = box.standardButton(box.clickedButton());
    return AnswerOf(clicked == SB::NoButton ? look.defaultButton : clicked);
}

void InstallProductMessages()
{
    LoadQtChineseTexts();
    if (FallbackInForce())
        SetMessageService(std::make_shared<QtMessageService>());
}

} // namespace vcat
