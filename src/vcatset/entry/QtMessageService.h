#pragma once

#include "MessageService.h"

#include <QMessageBox>

namespace vcat {

// How a host message style looks as a QMessageBox.
struct MessageBoxLook {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
};

// Style bits: buttons (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No,
// 5 Retry/Cancel), icon (16 stop, 32 question, 48 exclamation, 64 information), default
// button (0 first, 256 second, 512 third).
MessageBoxLook LookOf(int style);
// The host's answer number for the button the user pressed.
int AnswerOf(QMessageBox::StandardButton button);

// The product's message service: a modal QMessageBox over the active window. Without a
// QApplication it prints the message and gives the default button's answer.
class QtMessageService final : public MessageService {
public:
    int Show(const QString &text, int style, const QString &title) override;
};

// Installs QtMessageService unless a host or a test has installed a service of its own, and
// loads Qt's Chinese texts for the standard buttons.
void InstallProductMessages();

} // namespace vcat
