#include "frmVCAT.h"

#include "EditGrid.h"
#include "EditorCommands.h"
#include "GuardedCall.h"
#include "Twips.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>

namespace vcat {

void frmVCAT::Toolbar1_ButtonClick(const QString &key)
{
    // Only the keys of the toolbar's own buttons, compared exactly; the button's action runs,
    // as a click on it would, whether or not it is enabled.
    // A slot a host may call directly: its failures end here too, shown with their number.
    if (FindCommandItem(key, CommandSurface::Toolbar))
        RunGuarded([this, &key] { RunCommand(CommandAction(key)); });
}

// The one enabling pass: every command that needs rows, once whatever the surfaces showing it,
// and the order buttons.
void frmVCAT::SetCommandsEnabled(bool enabled)
{
    for (const Command &command : Commands()) {
        if (command.needsRows)
            m_actions.value(QLatin1String(command.name))->setEnabled(enabled);
    }
    cmdUp->setEnabled(enabled);
    cmdDown->setEnabled(enabled);
}

void frmVCAT::FollowStoredRows()
{
    bool stored = false;
    for (int r = 1; r < grdDisMod->Rows() && !stored; ++r)
        stored = !grdDisMod->TextMatrix(r, 0).trimmed().isEmpty();
    SetCommandsEnabled(stored);
}

void frmVCAT::ToggleToolbarText()
{
    const int before = PxToTwipsY(Toolbar1->height(), this);
    // The captions are the actions' icon texts, which the menus share: hidden, the buttons
    // show their images alone and shrink to them.
    const bool hide = Toolbar1->toolButtonStyle() != Qt::ToolButtonIconOnly;
    Toolbar1->setToolButtonStyle(hide ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    PlaceToolbar();
    FollowToolbar(before);
}

// The client area grows or shrinks by the toolbar's change; the frame and the note keep their
// distance to it.
void frmVCAT::FollowToolbar(int before)
{
    const int change = PxToTwipsY(Toolbar1->height(), this) - before;
    m_clientHeight += change;
    m_frameTop += change;
    m_labelTop += change;
    m_client->setFixedHeight(TwipsToPxY(m_clientHeight, this));
    Frame1->move(Frame1->x(), TwipsToPxY(m_frameTop, this));
    Label1->move(Label1->x(), TwipsToPxY(m_labelTop, this));
}

// Esc is the grid's (it abandons an edit); it never closes the window.
void frmVCAT::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmVCAT::PopupRight(QWidget *ref, const QPoint &at)
{
    mnuRight->popup(ref->mapToGlobal(at));
}

// From the keyboard the popup opens at the current cell, where the user's eyes are.
void frmVCAT::PopupRightAtCurrentCell()
{
    QWidget *viewport = grdDisMod->viewport();
    const QRect cell = grdDisMod->visualRect(grdDisMod->currentIndex());
    PopupRight(viewport, cell.isValid() ? cell.bottomLeft() : QPoint(0, 0));
}

// The Menu key and Shift+F10 open the popup where a right click would: on the grid or the
// frame around it, never over a cell being edited (its text field has its own menu).
bool frmVCAT::AsksForPopupByKeyboard(QObject *watched, QEvent *event) const
{
    // Events reach the filter while the window is still being built.
    if (!grdDisMod || (event->type() != QEvent::ContextMenu && event->type() != QEvent::KeyPress))
        return false;
    // Only where the key first lands: a key a cell editor leaves alone travels up to the grid.
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || target != QApplication::focusWidget() || target->window() != this)
        return false;
    const bool onGrid = target == grdDisMod || target == grdDisMod->viewport();
    if (!onGrid && target != m_client && target != Frame1 && target != this)
        return false;
    if (event->type() == QEvent::ContextMenu)
        return static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        return key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
    }
    return false;
}

bool frmVCAT::eventFilter(QObject *watched, QEvent *event)
{
    if (AsksForPopupByKeyboard(watched, event)) {
        RunGuarded([this] { PopupRightAtCurrentCell(); });
        return true;
    }
    switch (event->type()) {
    case QEvent::KeyRelease: {
        // KeyUp with key preview: F1 runs help and goes no further.
        auto *key = static_cast<QKeyEvent *>(event);
        auto *target = qobject_cast<QWidget *>(watched);
        if (key->key() == Qt::Key_F1 && target && target->window() == this) {
            if (!key->isAutoRepeat())
                RunGuarded([this] { Toolbar1_ButtonClick(QStringLiteral("Help")); });
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched != m_client && watched != Frame1)
            break;
        if (mouse->button() == Qt::RightButton) {
            const QPoint at = mouse->position().toPoint();
            // The frame reports its own positions; the popup is placed in window coordinates.
            if (watched == Frame1)
                PopupRight(m_client, QPoint(at.x() + Frame1->x(), at.y() + Frame1->y()));
            else
                PopupRight(m_client, at);
        }
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == Toolbar1) {
            RunGuarded([this] { ToggleToolbarText(); });
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vcat
