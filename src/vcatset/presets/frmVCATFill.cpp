#include "frmVCATFill.h"

#include "Failure.h"
#include "MessageService.h"
#include "PresetOption.h"
#include "PresetSchemes.h"
#include "PresetWriter.h"
#include "ShownFailures.h"
#include "Texts.h"
#include "Twips.h"
#include "basVcat.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <array>

namespace vcat {
namespace {

const QString kFailureTitle = QStringLiteral("错误信息");

struct OptionPlace {
    int top, width, height;
};
constexpr std::array<OptionPlace, 5> kOptionPlaces{{
    {660, 3135, 315}, {1080, 3135, 315}, {1500, 2940, 315}, {1920, 3570, 420}, {2340, 2175, 360}}};

// One of the two lines of the etched rule above the buttons.
QFrame *RuleLine(QWidget *parent, int top, QPalette::ColorRole colour)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, pal.color(colour));
    line->setPalette(pal);
    const QRect r = TwipsRect(-105, top, 6255 + 105, 15, parent);
    line->setGeometry(r.x(), r.y(), r.width(), std::max(1, r.height()));
    return line;
}

// Runs work; a failure is shown with its number and description instead of crossing the
// event loop. Gives whether the work went through.
bool ShowingFailure(const std::function<void()> &work)
{
    return Guarded(work, [](const Failure &failure) {
        basVcat::NoteFailureShown(failure);
        MsgBox(failure.Text(), MsgStyle::Information, kFailureTitle);
    });
}

} // namespace

frmVCATFill::frmVCATFill(std::function<void()> showEditor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_showEditor(std::move(showEditor))
{
    BuildWindow();
    Form_Load();
}

frmVCATFill::~frmVCATFill()
{
    // A dialog destroyed while still loaded unloads like one that was closed.
    Form_Unload();
}

void frmVCATFill::BuildWindow()
{
    setObjectName(QStringLiteral("frmVCATFill"));
    setWindowIcon(QIcon(QStringLiteral(":/vcat/icons/presets.png")));
    setFixedSize(TwipsToPxX(6240, this), TwipsToPxY(3885, this));
    setSizeGripEnabled(false);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsRect(180, 300, 2025, 2790, this));
    Picture1->setPixmap(QPixmap(QStringLiteral(":/vcat/pictures/presets.png")));
    Picture1->setScaledContents(true);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(TwipsRect(2280, 180, 3855, 2880, this));

    lblCaption = new QLabel(Frame2);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(TwipsRect(135, 300, 1005, 255, this));

    m_optGroup = new QButtonGroup(this);
    m_optGroup->setExclusive(true);
    for (int i = 0; i < PresetSchemeCount; ++i) {
        auto *opt = new PresetOption(Frame2);
        opt->setObjectName(QStringLiteral("optType%1").arg(i));
        const OptionPlace &place = kOptionPlaces[static_cast<size_t>(i)];
        opt->setGeometry(TwipsRect(135, place.top, place.width, place.height, this));
        m_optGroup->addButton(opt, i);
        optType[static_cast<size_t>(i)] = opt;
    }
    optType[0]->setChecked(true);

    Line2 = RuleLine(this, 3270, QPalette::Base);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line1 = RuleLine(this, 3285, QPalette::Dark);
    Line1->setObjectName(QStringLiteral("Line1"));

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(3615, 3420, 870, 345, this));
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsRect(4680, 3420, 870, 345, this));
    // Neither is the default or the cancel button: Enter and Escape press neither.
    for (QPushButton *b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmVCATFill::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVCATFill::cmdCancel_Click);

    optType[0]->setFocus();
}

void frmVCATFill::Form_Load()
{
    setWindowTitle(LoadText(1));
    lblCaption->setText(LoadText(2));
    for (int i = 0; i < PresetSchemeCount; ++i)
        optType[static_cast<size_t>(i)]->setText(PresetCaption(i));
    cmdOK->setText(LoadText(20));
    cmdCancel->setText(LoadText(21));
}

int frmVCATFill::SelectedScheme() const
{
    const int id = m_optGroup->checkedId();
    return id < 0 ? 0 : id;
}

void frmVCATFill::cmdOK_Click()
{
    const int scheme = SelectedScheme();
    if (!ShowingFailure([scheme] {
            WritePresetCategories(PresetCategories(scheme), *basVcat::gLedger());
        })) {
        // Rolled back, dsign is still empty: the dialog stays for another choice or Cancel.
        return;
    }
    hide();
    ShowingFailure([this] {
        if (m_showEditor)
            m_showEditor();
    });
    done(QDialog::Accepted);
}

void frmVCATFill::cmdCancel_Click() { done(QDialog::Rejected); }

void frmVCATFill::done(int result)
{
    QDialog::done(result);
    Form_Unload();
}

void frmVCATFill::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    basVcat::SetLedger(nullptr);
}

void frmVCATFill::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // No default or cancel button: the keys are simply taken.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmVCATFill::showEvent(QShowEvent *event)
{
    // The dialog is answered from the keyboard (no Enter, no Esc): where the keyboard is shows
    // from the start, not only after a first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    // Centred on the screen, not over a parent window.
    if (!testAttribute(Qt::WA_Moved)) {
        if (const QScreen *s = screen()) {
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
    QDialog::showEvent(event);
}

} // namespace vcat
