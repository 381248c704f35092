#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vcat {

// The preset dialog, offered while dsign is empty. showEditor shows the category editor
// modally and returns when it closed; it is handed in so that this folder does not depend on
// the editor's.
//
// OK writes the chosen scheme in one transaction, hides the dialog, runs showEditor and
// closes. Cancel and the close box write nothing and open nothing; Enter and Escape press
// neither button. Every way out releases gLedger.
class frmVCATFill : public QDialog {
    Q_OBJECT
public:
    explicit frmVCATFill(std::function<void()> showEditor, QWidget *parent = nullptr);
    ~frmVCATFill() override;

    // The selected scheme, 0 to 4.
    int SelectedScheme() const;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildWindow();
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void Form_Unload();

    std::function<void()> m_showEditor;
    bool m_unloaded = false;

    QLabel *Picture1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLabel *lblCaption = nullptr;
    std::array<QRadioButton *, 5> optType{};
    QButtonGroup *m_optGroup = nullptr;
    QFrame *Line1 = nullptr;
    QFrame *Line2 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace vcat
