#include "frmVCAT.h"

#include "CategoryStore.h"
#include "DataError.h"
#include "EditGrid.h"
#include "Failure.h"
#include "GuardedCall.h"
#include "HelpFile.h"
#include "HelpWindow.h"
#include "MessageService.h"
#include "ResourceImages.h"
#include "Texts.h"
#include "basVcat.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace vcat {

namespace {

const QString kGiveUpQuestion = QStringLiteral("当前凭证类别的修改不能保存，是否放弃修改并退出？");

} // namespace

frmVCAT::frmVCAT(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVCAT"));
    setWindowTitle(QStringLiteral("凭证类别"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ResourceIcon(QStringLiteral("vcat")));
    BuildLayout();
    BuildCommands();
    ConnectGrid();
    try {
        Form_Load();
    } catch (...) {
        // The window never opens: what the load took of the module state goes back, and the
        // caller learns the failure's number and description.
        const Failure failure = CurrentFailure();
        ReleaseModuleState();
        throw DataError(failure.number, failure.description);
    }
    // Key preview: the window sees every key before the control with the focus.
    qApp->installEventFilter(this);
}

frmVCAT::~frmVCAT() { ReleaseModuleState(); }

void frmVCAT::Form_Load()
{
    LoadCaptions();
    LoadImages();
    bAdding = false;
    grdDisMod->SetAccentColor(QColor(128, 255, 255));
    lblUseMsg->setText(LoadText(48));
    FitInUseMarker();
    cmdUp->setIcon(ResourceBitmapIcon(103));
    cmdDown->setIcon(ResourceBitmapIcon(102));
    CategoryStore::OpenCategorySets();
    LoadGrid();
    FollowUndo();
    m_helpFile = HelpFilePath(ComponentFolder());
}

// Whether the window may go. The release of the module state is not here: every way of
// closing runs it after this, once.
void frmVCAT::Form_Unload(bool &cancel)
{
    EditGrid &g = *grdDisMod;
    if (g.EditState() == 1) {
        g.SetFocus();
        cancel = true;
        return;
    }
    // Edits of the current row are saved before the window goes; an untouched new row is
    // simply abandoned. What cannot be saved is given up only when the user says so.
    const int r = g.Row();
    const bool untouchedNewRow = r != 0 && r == g.NewRowIndex() && !g.RowEdited(r);
    const bool left = untouchedNewRow || g.CommitCurrentRow();
    if (!left || HoldsUnsavedEdits()) {
        // Where the window goes whatever the answer, there is nothing to ask.
        if (!m_mustClose
            && MsgBox(kGiveUpQuestion, MsgStyle::YesNoDefaultNo, QStringLiteral("提示信息")) != MsgAnswer::Yes) {
            if (left)
                GoToUnsavedRow();
            cancel = true;
            return;
        }
        if (const int open = g.NewRowIndex())
            g.RemoveItem(open);
    }
    if (!AskAndSaveOrder()) {
        cancel = true;
    }
}

bool frmVCAT::HoldsUnsavedEdits() const
{
    for (int r = 1; r < grdDisMod->Rows(); ++r) {
        if (grdDisMod->RowEdited(r))
            return true;
    }
    return false;
}

// After No: back to the first row whose edits are not stored.
void frmVCAT::GoToUnsavedRow()
{
    EditGrid &g = *grdDisMod;
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.RowEdited(r)) {
            g.SetRow(r);
            g.SetCol(1);
            RefreshInUseMarker(r);
            break;
        }
    }
    g.SetFocus();
}

// Exit, barExit, rightExit, the close box, reject() and accept() all end here.
void frmVCAT::done(int result)
{
    if (!m_released) {
        bool cancel = false;
        // A failure of the unload is shown and keeps the window, nothing released.
        if (!RunGuarded([this, &cancel] { Form_Unload(cancel); }) || cancel)
            return;
        ReleaseModuleState();
    }
    QDialog::done(result);
}

int frmVCAT::exec()
{
    const int result = QDialog::exec();
    // The loop may also end without done(): the window hidden, or the application quitting.
    // The unload still runs; nothing can keep the window any more.
    if (!m_released) {
        bool cancel = false;
        m_mustClose = true;
        RunGuarded([this, &cancel] { Form_Unload(cancel); });
        ReleaseModuleState();
    }
    return result;
}

void frmVCAT::ReleaseModuleState() noexcept
{
    if (m_released)
        return;
    m_released = true;
    bOrderChanged = false;
    bAdding = false;
    basVcat::ReleaseEditorState();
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
