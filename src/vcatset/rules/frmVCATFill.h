#pragma once

#include <QDialog>

#include <functional>

namespace vcat {

// The preset dialog. showEditor shows the category editor modally and returns when it closed;
// it is handed in so that this folder does not depend on the editor's.
class frmVCATFill : public QDialog {
    Q_OBJECT
public:
    explicit frmVCATFill(std::function<void()> showEditor, QWidget *parent = nullptr);

private:
    std::function<void()> m_showEditor;
};

} // namespace vcat
