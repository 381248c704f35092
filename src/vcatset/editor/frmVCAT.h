#pragma once

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QList>

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;
class QToolBar;

namespace vcat {

class EditGrid;
class GridList;
class HelpWindow;
class PrintGrid;
class ReportPrinter;

// The category editor window. Construction runs the load; the caller shows it with exec().
// Commands that later features fill in are protected virtual hooks.
class frmVCAT : public QDialog {
    Q_OBJECT
public:
    explicit frmVCAT(QWidget *parent = nullptr);
    ~frmVCAT() override;

    // Switches the commands that need at least one category.
    void SetCommandsEnabled(bool enabled);
    // Hides or shows the toolbar captions; the window follows the toolbar's change of height.
    void ToggleToolbarText();
    void LoadGrid();
    void RefreshInUseMarker(int row);
    // The help file that the help command opens, set at load.
    QString HelpFile() const { return m_helpFile; }

public slots:
    // The command dispatch of the toolbar, by button key.
    void Toolbar1_ButtonClick(const QString &key);

protected:
    // Commands of the features that follow.
    virtual void PrintJob();
    virtual void PreviewJob();
    virtual void ExportData();
    virtual void SetupPage();
    virtual void AddCategory() {}
    virtual void DeleteCategory() {}
    virtual void ShowCalculator();
    virtual void ShowCalendar();
    virtual void cmdUp_Click() {}
    virtual void cmdDown_Click() {}
    // Asked before the window goes; cancel keeps it open.
    virtual void Form_Unload(bool &cancel);

    // Grid events.
    virtual void grdDisMod_KeyPress(int &keyCode) { Q_UNUSED(keyCode) }
    virtual void grdDisMod_AfterCellEdit(QString &text, int &result, int row, int col);
    virtual void grdDisMod_BeforeRowLeave(int &cancel, int row, int &focusCol);
    virtual void grdDisMod_NewRowCancel() {}
    virtual void grdDisMod_FillList(int row, int col, GridList &list);
    virtual void grdDisMod_ReferenceClick(QString &text, int row, int col);
    virtual void grdDisMod_MouseUp(int button, int shift, int x, int y);
    virtual void grdDisMod_RowChange();

    // The help command: opens the help file once.
    void ShowHelp();
    // Pops up mnuRight at a point given in the coordinates of ref.
    void PopupRight(QWidget *ref, const QPoint &at);

    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool bAdding = false;
    bool bOrderChanged = false;

    EditGrid *grdDisMod = nullptr;

private:
    void BuildLayout();
    void BuildInUseMarker();
    void BuildToolbar();
    void BuildMenus();
    void BuildContextMenu();
    void ConnectGrid();
    void Form_Load();
    void LoadMenuCaptions();
    void LoadToolbarTexts();
    void LoadImages();
    void PlaceToolbar();
    void FollowToolbar(int before);
    int FittedToolbarHeight() const;
    void OnTriggered(QAction *action, const std::function<void()> &command);
    static QList<qint16> ToolbarCaptionTexts();
    QAction *Button(const QString &key) const { return m_buttons.value(key); }

    QString m_helpFile;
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
    HelpWindow *m_help = nullptr;

    QHash<QString, QAction *> m_buttons;          // toolbar buttons by key
    QList<QAction *> m_captionButtons;            // buttons 1, 2, 3, 5, 6, 8, 9
    QList<QPair<QString, QIcon>> ImageList1;

    QMenu *mnuFile = nullptr;
    QAction *barSetup = nullptr;
    QAction *barPrint = nullptr;
    QAction *barPreview = nullptr;
    QAction *barDout = nullptr;
    QAction *barExit = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *barAdd = nullptr;
    QAction *barDel = nullptr;
    QMenu *mnuTool = nullptr;
    QAction *barCalc = nullptr;
    QAction *barCale = nullptr;
    QMenu *mnuRight = nullptr;
    QAction *rightPrint = nullptr;
    QAction *rightPreview = nullptr;
    QAction *rightDout = nullptr;
    QAction *rightAdd = nullptr;
    QAction *rightDel = nullptr;
    QAction *rightCalc = nullptr;
    QAction *rightCale = nullptr;
    QAction *rightHelp = nullptr;
    QAction *rightExit = nullptr;
};

} // namespace vcat
