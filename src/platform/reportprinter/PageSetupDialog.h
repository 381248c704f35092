#pragma once

#include <QDialog>

class QComboBox;
class QRadioButton;

namespace vcat {

// The report printer's page setup: the paper and its orientation, which is all that the page
// settings keep (no margins, no printer). Opened on a paper code and orientation; gives the
// chosen ones back.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    PageSetupDialog(int paperCode, bool landscape, QWidget *parent = nullptr);

    // One of the codes of PaperCodes.h.
    int PaperCode() const;
    bool Landscape() const;

private:
    QComboBox *m_paper = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
};

} // namespace vcat
