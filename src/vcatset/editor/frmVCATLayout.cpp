#include "frmVCAT.h"

#include "CjkFont.h"
#include "EditGrid.h"
#include "PrintGrid.h"
#include "ReportPrinter.h"
#include "Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vcat {

namespace {

constexpr int ClientWidth = 7095;
constexpr int ClientHeight = 4260;

void Place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsRect(left, top, width, height, w));
}

QPushButton *OrderButton(QWidget *parent, const char *name, int top)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    Place(button, 6600, top, 315, 375);
    return button;
}

} // namespace

// The client area holds the controls at their twips; the menu bar sits above it.
void frmVCAT::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    layout->setMenuBar(m_menuBar);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_clientHeight = ClientHeight;
    m_client->setFixedSize(TwipsToPxX(ClientWidth, this), TwipsToPxY(m_clientHeight, this));
    layout->addWidget(m_client);
    m_client->installEventFilter(this);

    Toolbar1 = new QToolBar(m_client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setFont(CjkFont(9));
    Toolbar1->installEventFilter(this);
    BuildInUseMarker();

    Frame1 = new QFrame(m_client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_frameTop = 540;
    Place(Frame1, 60, m_frameTop, 6975, 3375);
    Frame1->installEventFilter(this);

    grdDisMod = new EditGrid(Frame1);
    grdDisMod->setObjectName(QStringLiteral("grdDisMod"));
    grdDisMod->setFont(CjkFont(9));
    grdDisMod->SetCols(5);
    Place(grdDisMod, 60, 180, 6435, 3135);

    grdPrint = new PrintGrid(Frame1);
    grdPrint->setObjectName(QStringLiteral("grdPrint"));
    Place(grdPrint, 4740, 900, 1455, 1095);
    grdPrint->hide();
    ReportPrinter1 = new ReportPrinter(this);
    ReportPrinter1->setObjectName(QStringLiteral("ReportPrinter1"));

    cmdUp = OrderButton(Frame1, "cmdUp", 600);
    cmdDown = OrderButton(Frame1, "cmdDown", 1740);

    Label1 = new QLabel(m_client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(CjkFont(9, true));
    Label1->setText(QStringLiteral("注意：凭证类别的排列顺序将影响到账簿查询中凭证类别的排列顺序"));
    m_labelTop = 4020;
    Label1->move(TwipsToPxX(60, this), TwipsToPxY(m_labelTop, this));
    Label1->adjustSize(); // sizes itself to its text
}

// Picture1 on the toolbar: grey box, red outline, red "in use" text; hidden until a row in use.
void frmVCAT::BuildInUseMarker()
{
    auto *picture = new QFrame(Toolbar1);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setStyleSheet(QStringLiteral("QFrame#Picture1 { background-color: rgb(192, 192, 192); border: none; }"));
    Picture1 = picture;
    Place(Picture1, 5040, 0, 870, 375);

    Shape2 = new QFrame(Picture1);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid rgb(255, 0, 0); background: transparent; }"));
    Place(Shape2, 120, 60, 690, 255);

    lblUseMsg = new QLabel(QStringLiteral("已使用"), Picture1);
    lblUseMsg->setObjectName(QStringLiteral("lblUseMsg"));
    lblUseMsg->setAlignment(Qt::AlignCenter);
    lblUseMsg->setStyleSheet(QStringLiteral("QLabel#lblUseMsg { color: rgb(255, 0, 0); background: transparent; }"));
    lblUseMsg->setFont(CjkFont(9));
    Place(lblUseMsg, 135, 120, 720, 180);
    Picture1->hide();
}

void frmVCAT::PlaceToolbar()
{
    Toolbar1->setGeometry(0, 0, m_client->width(), FittedToolbarHeight());
    Picture1->raise();
}

int frmVCAT::FittedToolbarHeight() const
{
    Toolbar1->layout()->invalidate();
    return Toolbar1->sizeHint().height();
}

} // namespace vcat
