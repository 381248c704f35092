#include "frmVCAT.h"

#include "EditGrid.h"
#include "EditorCommands.h"
#include "GuardedCall.h"
#include "Twips.h"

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

bool frmVCAT::eventFilter(QObject *watched, QEvent *event)
{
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
