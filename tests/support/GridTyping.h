#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTest>

namespace vcat::test {

// The keys a bookkeeper presses in the category grid, on any window that holds it.

// A key to the widget with the focus; the offscreen platform may leave none once a message box
// has gone, and then the grid takes it.
inline void KeyTo(QTableWidget *grid, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : grid, key, modifiers);
}

// A cell editor of the grid has the focus.
inline bool Editing(QTableWidget *grid)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && focus != grid && grid->isAncestorOf(focus);
}

// Text typed into the current cell: the first key reaches the grid and opens the cell editor
// (where the grid lets it; a key it refuses opens none).
inline void TypeInto(QTableWidget *grid, const QString &text)
{
    QTest::keyClicks(grid, text.left(1));
    if (text.size() > 1)
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

// The same where the first key must open the cell editor. The caller checks
// QTest::currentTestFailed().
inline void TypeIntoEditor(QTableWidget *grid, const QString &text)
{
    QTest::keyClicks(grid, text.left(1));
    QVERIFY(Editing(grid));
    if (text.size() > 1)
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

// Chinese, as an input method commits it, into the cell editor that F2 opens.
inline void TypeChinese(QTableWidget *grid, const QString &text)
{
    if (!Editing(grid))
        KeyTo(grid, Qt::Key_F2);
    QVERIFY(Editing(grid));
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
}

enum class Entry { Typed, Pasted };

// Opens the current cell's editor with F2 and enters text as a user would: typed key by key
// (Latin-1 as keys, a control character as a key carrying it, anything else as an input
// method's commit) or pasted from the clipboard; Enter ends the edit.
inline void EnterText(QTableWidget *grid, const QString &text, Entry how)
{
    KeyTo(grid, Qt::Key_F2);
    QVERIFY(Editing(grid));
    QWidget *editor = QApplication::focusWidget();
    if (how == Entry::Pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else {
        QString run; // text an input method commits at once
        auto commit = [&run, editor] {
            if (run.isEmpty())
                return;
            QInputMethodEvent event;
            event.setCommitString(run);
            QApplication::sendEvent(editor, &event);
            run.clear();
        };
        for (const QChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                commit();
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(editor, &press);
            } else if (c.unicode() < 0x100 && c.isPrint()) {
                commit();
                QTest::keyClick(editor, char(c.unicode()));
            } else {
                run.append(c);
            }
        }
        commit();
    }
    KeyTo(grid, Qt::Key_Return);
    QTRY_VERIFY(!Editing(grid));
}

// Space opens the pick list of the type cell; steps down the list, Enter chooses (which ends
// the cell edit), and a second Enter moves on to the accounts. The caller checks
// QTest::currentTestFailed().
inline void PickType(QTableWidget *grid, int steps)
{
    QTRY_COMPARE(grid->currentColumn(), 3);
    KeyTo(grid, Qt::Key_Space);
    auto *combo = grid->findChild<QComboBox *>();
    QVERIFY(combo);
    QTRY_VERIFY(combo->view()->isVisible());
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!grid->findChild<QComboBox *>() || !grid->findChild<QComboBox *>()->isVisible());
    KeyTo(grid, Qt::Key_Return);
    QTRY_COMPARE(grid->currentColumn(), 4);
}

// A new row as a user enters it: Ctrl+I, the sign, Tab, the name, Tab; the type cell is then
// current and the row not yet left. The caller checks QTest::currentTestFailed().
inline void TypeNewRow(QTableWidget *grid, const QString &sign, const QString &name)
{
    KeyTo(grid, Qt::Key_I, Qt::ControlModifier);
    TypeInto(grid, sign);
    KeyTo(grid, Qt::Key_Tab);
    QTRY_COMPARE(grid->currentColumn(), 2);
    TypeInto(grid, name);
    KeyTo(grid, Qt::Key_Tab);
    QTRY_COMPARE(grid->currentColumn(), 3);
}

} // namespace vcat::test
