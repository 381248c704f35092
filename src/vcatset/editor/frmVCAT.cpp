#include "frmVCAT.h"

#include "CategoryStore.h"
#include "EditGrid.h"
#include "GuardedCall.h"
#include "HelpFile.h"
#include "HelpWindow.h"
#include "ResourceImages.h"
#include "Texts.h"
#include "basVcat.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace vcat {

frmVCAT::frmVCAT(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVCAT"));
    setWindowTitle(QStringLiteral("凭证类别"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ResourceIcon(QStringLiteral("vcat")));
    BuildLayout();
    BuildToolbar();
    BuildMenus();
    BuildContextMenu();
    ConnectGrid();
    // Key preview: the window sees every key before the control with the focus.
    qApp->installEventFilter(this);
    RunGuarded([this] { Form_Load(); });
}

frmVCAT::~frmVCAT() = default;

void frmVCAT::Form_Load()
{
    LoadMenuCaptions();
    LoadToolbarTexts();
    LoadImages();
    bAdding = false;
    grdDisMod->SetAccentColor(QColor(128, 255, 255));
    lblUseMsg->setText(LoadText(48));
    cmdUp->setIcon(ResourceBitmapIcon(103));
    cmdDown->setIcon(ResourceBitmapIcon(102));
    // A failure here leaves an empty editor that can still be closed.
    RunGuarded([this] {
        CategoryStore::OpenCategorySets();
        LoadGrid();
    });
    m_helpFile = HelpFilePath(ComponentFolder());
}

void frmVCAT::Form_Unload(bool &cancel)
{
    EditGrid &g = *grdDisMod;
    if (g.EditState() == 1) {
        g.SetFocus();
        cancel = true;
        return;
    }
    // Edits of the current row are saved before the window goes; an untouched new row is
    // simply abandoned. A refusal keeps the window open on the row.
    const int r = g.Row();
    const bool untouchedNewRow = r != 0 && r == g.NewRowIndex() && !g.RowEdited(r);
    if (!untouchedNewRow && !g.CommitCurrentRow()) {
        cancel = true;
        return;
    }
    if (!AskAndSaveOrder()) {
        cancel = true;
        return;
    }
    basVcat::ReleaseEditorState();
    bOrderChanged = false;
    bAdding = false;
}

// Every way of closing ends here: Exit, barExit, rightExit, the close box and Esc.
void frmVCAT::reject()
{
    bool cancel = false;
    RunGuarded([this, &cancel] { Form_Unload(cancel); });
    if (!cancel)
        QDialog::reject();
}

void frmVCAT::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void frmVCAT::ShowHelp()
{
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->ShowFile(m_helpFile);
}

} // namespace vcat
