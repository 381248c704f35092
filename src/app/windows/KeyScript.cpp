#include "KeyScript.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace vcat::app {
namespace {

// The text a key types: printable keys without Ctrl or Alt.
QString TextOf(QKeyCombination key)
{
    if (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const int code = key.key();
    if (code >= 0x20 && code <= 0x7e)
        return QString(QChar(code));
    return {};
}

} // namespace

KeyScript::KeyScript(const QString &keys)
{
    for (const QString &word : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QKeySequence sequence = QKeySequence::fromString(word, QKeySequence::PortableText);
        if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
            m_unknown << word;
        else
            m_keys << sequence[0];
    }
}

bool KeyScript::Next(QWidget *window)
{
    if (AtEnd() || !window)
        return false;
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != window)
        target = window->focusWidget() ? window->focusWidget() : window;
    const QKeyCombination key = m_keys.at(m_next++);
    const QString text = TextOf(key);
    // Posted, so the key is handled by the event loop as one the user typed.
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text));
    return true;
}

} // namespace vcat::app
