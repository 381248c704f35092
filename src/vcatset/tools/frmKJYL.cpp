#include "frmKJYL.h"

#include "CjkFont.h"
#include "Twips.h"
#include "basVcat.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QWindow>

#include <algorithm>

namespace vcat {

namespace {

constexpr int Rows = 13;
constexpr int Cols = 3;
constexpr int ColumnWidths[Cols] = {500, 1080, 1080};   // twips
constexpr int HeaderHeight = 400;                        // twips
constexpr int ClientWidth = 2985;                        // twips
constexpr int GridHeight = 3240;                         // twips
constexpr int ButtonWidth = 948;                         // twips
constexpr int ButtonHeight = 348;                        // twips
// Around the exit button, so that it sits wholly inside the window at every scale.
constexpr int ButtonMargin = 90;                         // twips
constexpr int ClientHeight = GridHeight + ButtonMargin + ButtonHeight + ButtonMargin;
// The row of the period the operating date falls in.
const QColor OperatingPeriodColour(255, 244, 190);

QString DateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}

} // namespace

frmKJYL::frmKJYL(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmKJYL"));
    setWindowTitle(QStringLiteral("会计日历"));
    setFixedSize(TwipsToPxX(ClientWidth, this), TwipsToPxY(ClientHeight, this));

    // Created first: the button comes first in the tab order and has the focus.
    Command1 = new QPushButton(QStringLiteral("退出"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsRect(ClientWidth - ButtonMargin - ButtonWidth, GridHeight + ButtonMargin,
                                    ButtonWidth, ButtonHeight, this));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    MsGrid1 = new QTableWidget(Rows, Cols, this);
    MsGrid1->setObjectName(QStringLiteral("MsGrid1"));
    MsGrid1->setGeometry(TwipsRect(0, 0, ClientWidth, GridHeight, this));
    MsGrid1->setFont(CjkFont(9));
    MsGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MsGrid1->horizontalHeader()->hide();
    MsGrid1->verticalHeader()->hide();
    MsGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int r = 0; r < Rows; ++r) {
        for (int c = 0; c < Cols; ++c) {
            auto *item = new QTableWidgetItem;
            // Row 0 and column 0 are the fixed cells: grey, never selected.
            if (r == 0 || c == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            MsGrid1->setItem(r, c, item);
        }
    }
    setTabOrder(Command1, MsGrid1);

    Form_Load();
    Command1->setFocus();
}

void frmKJYL::Form_Load()
{
    // The header cells are centred as one selection, then every column.
    MsGrid1->setCurrentCell(0, 0);
    for (int c = 0; c < Cols; ++c)
        MsGrid1->item(0, c)->setTextAlignment(Qt::AlignCenter);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            MsGrid1->item(r, c)->setTextAlignment(Qt::AlignCenter);

    for (int c = 0; c < Cols; ++c)
        MsGrid1->setColumnWidth(c, TwipsToPxX(ColumnWidths[c], this));
    MsGrid1->setRowHeight(0, TwipsToPxY(HeaderHeight, this));
    FitDataRows();

    MsGrid1->item(0, 0)->setText(QStringLiteral("期间"));
    MsGrid1->item(0, 1)->setText(QStringLiteral("开始日期"));
    MsGrid1->item(0, 2)->setText(QStringLiteral("结束日期"));

    const LedgerServicePtr ledger = basVcat::gLedger();
    for (int i = 1; i < Rows; ++i) {
        MsGrid1->item(i, 0)->setText(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        MsGrid1->item(i, 1)->setText(DateText(ledger->PeriodDate(static_cast<qint16>(i - 1), 0)));
        MsGrid1->item(i, 2)->setText(DateText(ledger->PeriodDate(static_cast<qint16>(i - 1), 1)));
    }
    MarkOperatingPeriod(ledger->OperatingDate());
    // The keyboard starts on the period the user was shown, not on the first.
    MsGrid1->setCurrentCell(m_operatingPeriod ? m_operatingPeriod : 1, 1);
}

// The user's bearings: the period the operating date falls in stands out, bold on a light
// ground, and says why.
void frmKJYL::MarkOperatingPeriod(const QDate &date)
{
    m_operatingPeriod = 0;
    for (int r = 1; r < Rows && date.isValid(); ++r) {
        const QDate first = QDate::fromString(MsGrid1->item(r, 1)->text(), QStringLiteral("yyyy.MM.dd"));
        const QDate last = QDate::fromString(MsGrid1->item(r, 2)->text(), QStringLiteral("yyyy.MM.dd"));
        if (first.isValid() && last.isValid() && first <= date && date <= last) {
            m_operatingPeriod = r;
            break;
        }
    }
    if (!m_operatingPeriod)
        return;
    const QString tip = QStringLiteral("操作日期 %1 所在的会计期间").arg(DateText(date));
    for (int c = 0; c < Cols; ++c) {
        QTableWidgetItem *item = MsGrid1->item(m_operatingPeriod, c);
        QFont bold = MsGrid1->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setBackground(OperatingPeriodColour);
        item->setToolTip(tip);
    }
}

// The data rows share what the header row leaves of the grid, so all twelve show without a
// scroll bar.
void frmKJYL::FitDataRows()
{
    const int inner = MsGrid1->height() - 2 * MsGrid1->frameWidth() - MsGrid1->rowHeight(0);
    const int height = inner / (Rows - 1);
    MsGrid1->verticalHeader()->setMinimumSectionSize(std::min(height, MsGrid1->rowHeight(0)));
    for (int r = 1; r < Rows; ++r)
        MsGrid1->setRowHeight(r, height);
}

void frmKJYL::showEvent(QShowEvent *event)
{
    // No owner, yet kept off the task bar: the window manager sees a dialog of whatever window
    // the user was in.
    QWindow *active = QGuiApplication::focusWindow();
    if (windowHandle() && active && active != windowHandle() && !windowHandle()->transientParent())
        windowHandle()->setTransientParent(active);
    // Opened at the centre of the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    QDialog::showEvent(event);
}

} // namespace vcat
