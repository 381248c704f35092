#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>

class QWidget;

namespace vcat::app {

// Keys that a script has the program type, as a user at the keyboard would: the keys in
// QKeySequence's portable form, separated by blanks ("Ctrl+I A Tab B Return Up"). Each Next()
// types one key (press and release, with its text) into the widget that has the focus.
class KeyScript {
public:
    explicit KeyScript(const QString &keys);

    bool AtEnd() const { return m_next >= m_keys.size(); }
    // Types the next key into the focus widget of window; false once every key is typed.
    bool Next(QWidget *window);
    // The keys that could not be read, empty when all could.
    QStringList Unknown() const { return m_unknown; }

private:
    QList<QKeyCombination> m_keys;
    QStringList m_unknown;
    qsizetype m_next = 0;
};

} // namespace vcat::app
