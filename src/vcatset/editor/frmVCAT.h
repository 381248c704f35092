#pragma once

#include "StoreOutcome.h"
#include "EditorRows.h"
#include "ReportPrinter.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolBar;

namespace vcat {

class EditGrid;
class GridList;
class HelpWindow;
class PrintGrid;
struct Command;
struct CommandItem;

// The category editor window. Construction runs the load; a load that fails throws (the
// DataError of the failure) after giving up the module state, so no empty editor ever opens.
// The caller shows it with exec(). Every way of closing passes one unload.
class frmVCAT : public QDialog {
    Q_OBJECT
public:
    explicit frmVCAT(QWidget *parent = nullptr);
    ~frmVCAT() override;

    // Switches the commands that need at least one category.
    void SetCommandsEnabled(bool enabled);
    // The enabling pass after a save or a delete: on while the grid shows a stored category.
    void FollowStoredRows();
    // Hides or shows the toolbar captions; the window follows the toolbar's change of height.
    void ToggleToolbarText();
    void LoadGrid();
    void RefreshInUseMarker(int row);
    // The help file that the help command opens, set at load.
    QString HelpFile() const { return m_helpFile; }
    // The action a toolbar button, menu item or context item of the command table shows, by
    // the item's name ("Print", "barPrint", "rightPrint" are one action); null for others.
    QAction *CommandAction(const QString &name) const;

    int exec() override;
    void done(int result) override;

public slots:
    // The command dispatch of the toolbar, by button key; other keys do nothing.
    void Toolbar1_ButtonClick(const QString &key);

    // Commands of the command table.
    void PrintJob();
    void PreviewJob();
    void ExportData();
    void SetupPage();
    void AddCategory();
    void DeleteCategory();
    void ShowCalculator();
    void ShowCalendar();
    void cmdUp_Click();
    void cmdDown_Click();
    // The Edit menu's moves (Ctrl+Up, Ctrl+Down): typed in an open cell editor they move
    // nothing and leave the edit open.
    void barUp_Click();
    void barDown_Click();
    // Takes back the last change this window stored, through the same checks, questions and
    // history as the change itself; typing not yet stored goes first, as Esc takes it back.
    void UndoLastChange();

signals:
    // Raised by the one dispatch before it runs a command, with the command's key.
    void Dispatched(const QString &command);

protected:
    // Asked before the window goes, on every way of closing; cancel keeps it open where the
    // way of closing allows it.
    void Form_Unload(bool &cancel);

    // Grid events.
    void grdDisMod_KeyPress(int &keyCode);
    void grdDisMod_AfterCellEdit(QString &text, int &result, int row, int col);
    void grdDisMod_BeforeRowLeave(int &cancel, int row, int &focusCol);
    void grdDisMod_NewRowCancel();
    void grdDisMod_FillList(int row, int col, GridList &list);
    void grdDisMod_ReferenceClick(QString &text, int row, int col);
    void grdDisMod_MouseUp(int button, int shift, int x, int y);
    void grdDisMod_RowChange();

    // The grid's rows as the entry checks read them (CheckSign, CheckName, CheckLimitCodes).
    const EditorRows &Rows() const;

    // The help command: opens the help file once.
    void ShowHelp();
    // Pops up mnuRight at a point given in the coordinates of ref.
    void PopupRight(QWidget *ref, const QPoint &at);
    void PopupRightAtCurrentCell();
    bool AsksForPopupByKeyboard(QObject *watched, QEvent *event) const;

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The row add mode applies to: the open new entry row, else the last row.
    int NewEntryRow() const;
    bool MayMove(int from, int to) const;
    void MoveCurrentRow(int step);
    bool AskAndSaveOrder();
    // Before a row whose restriction differs from the stored one is saved: when stored vouchers
    // of the category would break the new rule and held the old one, asks whether to save
    // anyway. False keeps the user on the row.
    bool ConfirmRuleForStoredVouchers(int row, bool isNew, const QString &accounts);
    // Whether a row holds edits that were never stored (the new entry row once typed in).
    bool HoldsUnsavedEdits() const;
    // The row of a category another operator deleted leaves the grid.
    void RemoveGoneRow(int row);
    void RemoveGoneRowOfId(const QString &id);
    // A deleted category's row out of the grid (the whole grid reloaded for the last one).
    void TakeRowOut(int row);
    void AfterRowsLeft();
    void GoToUnsavedRow();

    // One stored change of this window, as Ctrl+Z takes it back.
    struct UndoStep {
        enum class Kind { Saved, Added, Deleted, Moved } kind = Kind::Saved;
        QString id;           // the category's id cell (Saved, Added, Moved)
        QStringList cells;    // Saved, Deleted: the row as it was stored before, columns 0..4
        bool typeNull = false;
        int position = 0;     // Deleted: the row it stood in
        int step = 0;         // Moved: +1 down, -1 up
    };
    void NoteUndo(const UndoStep &step);
    void FollowUndo();
    int RowOfId(const QString &id) const;
    bool UndoSave(const UndoStep &step);
    bool UndoAdd(const UndoStep &step);
    bool UndoDelete(const UndoStep &step);
    bool UndoMove(const UndoStep &step);
    QList<UndoStep> m_undo;
    bool m_undoing = false;        // an undo runs: what it stores is no new step
    bool m_restoreNullType = false;

    bool bAdding = false;
    bool bOrderChanged = false;

    EditGrid *grdDisMod = nullptr;

private:
    void BuildLayout();
    void BuildInUseMarker();
    void ShowWrittenFile(const QString &path, ReportPrinter::WrittenBy by);
    void FitInUseMarker();
    void BuildCommands();
    QAction *NewCommandAction(const Command &command);
    void PlaceCommandItem(const CommandItem &item);
    // What every item and the toolbar's entry point end in: the action's command, dispatched.
    void RunCommand(QAction *action);
    void ConnectGrid();
    void Form_Load();
    void LoadCaptions();
    void LoadImages();
    void PlaceToolbar();
    void FollowToolbar(int before);
    int FittedToolbarHeight() const;
    // The one dispatch: every command of the table runs through here.
    void Dispatch(const QString &command);
    // The exit command: closes as the close box does, through the unload.
    void CloseWindow() { close(); }
    // Gives up what the editor holds of the module state; runs once, never throws.
    void ReleaseModuleState() noexcept;

    // Whether the category of the current row is in use, as the marker last showed it.
    bool m_rowInUse = false;
    std::unique_ptr<EditorRows> m_rows;
    QString m_helpFile;
    bool m_released = false;
    bool m_mustClose = false;   // the window goes whatever the unload answers
    bool m_centred = false;
    int m_clientHeight = 0;   // twips
    int m_frameTop = 0;       // twips
    int m_labelTop = 0;       // twips

    QWidget *m_client = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QWidget *Picture1 = nullptr;
    QFrame *Shape2 = nullptr;
    QLabel *lblUseMsg = nullptr;
    QFrame *Frame1 = nullptr;
    PrintGrid *grdPrint = nullptr;
    ReportPrinter *ReportPrinter1 = nullptr;
    QPushButton *cmdUp = nullptr;
    QPushButton *cmdDown = nullptr;
    QLabel *Label1 = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *lblWritten = nullptr;   // in the status bar: the file an output last wrote
    HelpWindow *m_help = nullptr;
    QMenu *mnuRight = nullptr;

    QHash<QString, QAction *> m_actions;          // one per command, by the command's name
    QHash<QString, QMenu *> m_menus;              // mnuFile, mnuEdit, mnuTool, mnuRight
    QList<QPair<QString, QIcon>> ImageList1;
};

} // namespace vcat
