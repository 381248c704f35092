/*
 * Builds the editor window from twips positions converted to pixels. A vertical layout stacks the
 * menu bar, a fixed-size client area and the status bar. The client area holds the toolbar with
 * its in-use marker, the framed grid, a hidden print grid, the order buttons and the note. The
 * client height and the frame and note tops are kept in twips so FollowToolbar can shift them when
 * the toolbar's height changes. The report printer's Written signal shows the output file on the
 * status bar.
 */
#include "frmVCAT.h"

#include "CjkFont.h"
#include "EditGrid.h"
#include "PrintGrid.h"
#include "ReportPrinter.h"
#include "Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vcat {

namespace {

constexpr int ClientWidth = 7095;
constexpr int ClientHeight = 4260;

// Every position is given in twips and converted through TwipsRect for the widget itself before
// setGeometry.
void Place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsRect(left, top, width, height, w));
}

QPushButton *OrderButton(QWidget *parent, const char *name, int top)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // Not auto-default, so the button never becomes the dialog's default and Enter never clicks
    // it.
    button->setAutoDefault(false);
    // The order buttons share one column in the frame; only their tops differ.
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
    // The window takes its contents' size, so a change to the client area's fixed height resizes
    // the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    layout->setMenuBar(m_menuBar);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    // Kept in twips rather than pixels because FollowToolbar adds the toolbar's height change to
    // it.
    m_clientHeight = ClientHeight;
    m_client->setFixedSize(TwipsToPxX(ClientWidth, this), TwipsToPxY(m_clientHeight, this));
    layout->addWidget(m_client);
    // The window's filter pops up the right-click menu on a right-button release here and handles
    // the keyboard popup keys.
    m_client->installEventFilter(this);

    Toolbar1 = new QToolBar(m_client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    // This is the starting style; ToggleToolbarText switches between it and icons only.
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setFont(CjkFont(9));
    // A double-click on the toolbar reaches eventFilter, which toggles the captions.
    Toolbar1->installEventFilter(this);
    BuildInUseMarker();

    Frame1 = new QFrame(m_client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Recorded for FollowToolbar, which moves the frame by the toolbar's height change.
    m_frameTop = 540;
    Place(Frame1, 60, m_frameTop, 6975, 3375);
    Frame1->installEventFilter(this);

    grdDisMod = new EditGrid(Frame1);
    grdDisMod->setObjectName(QStringLiteral("grdDisMod"));
    grdDisMod->setFont(CjkFont(9));
    // Column 0 holds the record id and is given zero width by LoadGrid; columns 1 to 4 are
    // visible.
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
    // Recorded for FollowToolbar, as the frame's top is.
    m_labelTop = 4020;
    Label1->move(TwipsToPxX(60, this), TwipsToPxY(m_labelTop, this));
    Label1->adjustSize(); // sizes itself to its text

    // Below the client area, as the menu bar is above it: which file an output wrote.
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setSizeGripEnabled(false);
    lblWritten = new QLabel(m_statusBar);
    lblWritten->setObjectName(QStringLiteral("lblWritten"));
    m_statusBar->addWidget(lblWritten, 1);
    layout->addWidget(m_statusBar);
    connect(ReportPrinter1, &ReportPrinter::Written, this, &frmVCAT::ShowWrittenFile);
}

void frmVCAT::ShowWrittenFile(const QString &path, ReportPrinter::WrittenBy by)
{
    // Shown as an absolute path with the platform's separators.
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString text = by == ReportPrinter::WrittenBy::Export ? QStringLiteral("已输出到文件：%1").arg(file)
                                                                 : QStringLiteral("已打印到文件：%1").arg(file);
    // A long path loses its middle, never its file name; the whole text is the tooltip.
    lblWritten->setToolTip(text);
    // Elided to the client area's width less 8 pixels.
    lblWritten->setText(lblWritten->fontMetrics().elidedText(text, Qt::ElideMiddle, m_client->width() - 8));
}

// Picture1 on the toolbar: grey box, red outline, red "in use" text; hidden until a row in use.
void frmVCAT::BuildInUseMarker()
{
    auto *picture = new QFrame(Toolbar1);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setStyleSheet(QStringLiteral("QFrame#Picture1 { background-color: rgb(192, 192, 192); border: none; }"));
    Picture1 = picture;

    Shape2 = new QFrame(Picture1);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid rgb(255, 0, 0); background: transparent; }"));

    lblUseMsg = new QLabel(QStringLiteral("已使用"), Picture1);
    lblUseMsg->setObjectName(QStringLiteral("lblUseMsg"));
    lblUseMsg->setAlignment(Qt::AlignCenter);
    lblUseMsg->setStyleSheet(QStringLiteral("QLabel#lblUseMsg { color: rgb(255, 0, 0); background: transparent; }"));
    lblUseMsg->setFont(CjkFont(9));
    FitInUseMarker();
    Picture1->hide();
}

// The outline keeps its design size (690 x 255 twips) unless the text needs more, and the
// text is centred inside the outline, clear of it: a CJK line is taller than 180 twips.
void frmVCAT::FitInUseMarker()
{
    const QFontMetrics metrics(lblUseMsg->font());
    const int border = 1;
    const QSize text(metrics.horizontalAdvance(lblUseMsg->text()), metrics.height());
    // Each side is the larger of the design size and the text plus the border and a padding of 60
    // twips across or 15 twips down on each side.
    const QSize shape(std::max(TwipsToPxX(690, this), text.width() + 2 * (border + TwipsToPxX(60, this))),
                      std::max(TwipsToPxY(255, this), text.height() + 2 * (border + TwipsToPxY(15, this))));
    const QPoint margin(TwipsToPxX(90, this), TwipsToPxY(60, this));
    // The marker sits 5040 twips from the toolbar's left edge, with a margin of 90 by 60 twips
    // around the outline.
    Picture1->setGeometry(TwipsToPxX(5040, this), 0, shape.width() + 2 * margin.x(), shape.height() + 2 * margin.y());
    Shape2->setGeometry(QRect(margin, shape));
    // Inset by the border width so the label never paints over the red outline.
    lblUseMsg->setGeometry(Shape2->geometry().adjusted(border, border, -border, -border));
}

void frmVCAT::PlaceToolbar()
{
    Toolbar1->setGeometry(0, 0, m_client->width(), FittedToolbarHeight());
    // Raised so the marker stays above the toolbar's buttons after the resize.
    Picture1->raise();
}

int frmVCAT::FittedToolbarHeight() const
{
    // Invalidated first so the size hint reflects a button style that has just changed.
    Toolbar1->layout()->invalidate();
    return Toolbar1->sizeHint().height();
}

} // namespace vcat
