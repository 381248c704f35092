#pragma once

#include "EditGrid.h"

#include <QApplication>
#include <QTest>

namespace vcat::test {

// A key to the widget with the focus; the offscreen platform may leave none once a message box
// has gone, and then the grid takes it.
inline void KeyTo(EditGrid *grid, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : grid, key, modifiers);
}

// Text typed into the current cell: the first key reaches the grid and opens the cell editor.
inline void TypeInto(EditGrid *grid, const QString &text)
{
    QTest::keyClicks(grid, text.left(1));
    if (text.size() > 1)
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

// A new row as a user enters it: Ctrl+I, the sign, Tab, the name, Tab; the type cell is then
// current and the row not yet left. The caller checks QTest::currentTestFailed().
inline void TypeNewRow(EditGrid *grid, const QString &sign, const QString &name)
{
    KeyTo(grid, Qt::Key_I, Qt::ControlModifier);
    TypeInto(grid, sign);
    KeyTo(grid, Qt::Key_Tab);
    QTRY_COMPARE(grid->Col(), 2);
    TypeInto(grid, name);
    KeyTo(grid, Qt::Key_Tab);
    QTRY_COMPARE(grid->Col(), 3);
}

} // namespace vcat::test
