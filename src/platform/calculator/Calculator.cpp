/*
 * Opens the calculator window modally for the host. It finds the owner widget from its native
 * handle, seeds the start value and places the window. Once the window closes, it hands back the
 * shown number as plain text.
 */
#include "Calculator.h"

#include "CalculatorWindow.h"
#include "DecimalText.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vcat {

void Calculator::Show(WId owner, QVariant &result)
{
    QWidget *parent = owner ? QWidget::find(owner) : nullptr;
    calc::CalculatorWindow window(parent ? parent->window() : nullptr);
    window.setWindowTitle(m_caption);
    if (m_startValue.isValid())
        window.SetValue(calc::ParseDecimal(m_startValue.toString()).value_or(calc::Decimal(0)));
    window.adjustSize();

    QRect area = parent ? parent->window()->frameGeometry() : QRect();
    // With no owner, or an owner whose frame is empty, the window centres on the primary screen's
    // available area.
    if (area.isEmpty() && QGuiApplication::primaryScreen())
        area = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint at = area.center() - QPoint(window.width() / 2, window.height() / 2);
    // Left and Top each replace one coordinate independently, converted from twips against the
    // owner.
    if (m_left)
        at.setX(TwipsToPxX(*m_left, parent));
    if (m_top)
        at.setY(TwipsToPxY(*m_top, parent));
    window.move(at);

    window.exec();
    // In the error state the result is an empty string.
    result = window.Engine().PlainText();
}

} // namespace vcat
