/*
 * A fixed-size dialog that chooses a paper from a short list and an orientation; PaperCode and
 * Landscape read the choice once exec returns. The codes are those of PageSizeForCode and
 * CodeForPageSize.
 */
#include "PageSetupDialog.h"

#include "PaperCodes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace vcat {

namespace {

// A paper code paired with the name shown before its size.
struct Paper {
    int code;
    const char *name;
};

// The papers of PaperCodes.h, the everyday ones first.
constexpr Paper kPapers[] = {
    {9, "A4"},
    {8, "A3"},
    {11, "A5"},
    {12, "B4 (JIS)"},
    {13, "B5 (JIS)"},
    {1, "Letter"},
    {5, "Legal"},
    {7, "Executive"},
    {27, "DL 信封"},
    {28, "C5 信封"},
    {34, "B5 信封"},
    {20, "10 号信封"},
    {37, "Monarch 信封"},
};

QString PaperText(const Paper &paper)
{
    // The size comes from the page size the code maps to, rounded to whole millimetres, so the
    // label and the printed page agree.
    const QSizeF mm = PageSizeForCode(paper.code).size(QPageSize::Millimeter);
    return QStringLiteral("%1（%2 × %3 毫米）")
        .arg(QString::fromUtf8(paper.name))
        .arg(std::lround(mm.width()))
        .arg(std::lround(mm.height()));
}

} // namespace

// The window flags leave out help and minimise buttons; MSWindowsFixedSizeDialogHint, together
// with the fixed layout below, keeps the size.
PageSetupDialog::PageSetupDialog(int paperCode, bool landscape, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("pageSetup"));
    setWindowTitle(QStringLiteral("打印设置"));

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paperSize"));
    // Each item carries its code as data, which findData searches and PaperCode returns.
    for (const Paper &paper : kPapers)
        m_paper->addItem(PaperText(paper), paper.code);
    // A code the list does not hold opens on A4, the paper such a code prints on.
    const int known = m_paper->findData(CodeForPageSize(PageSizeForCode(paperCode)));
    m_paper->setCurrentIndex(known < 0 ? 0 : known);

    auto *paperBox = new QGroupBox(QStringLiteral("纸张"), this);
    auto *paperForm = new QFormLayout(paperBox);
    auto *paperLabel = new QLabel(QStringLiteral("大小(&S)："), paperBox);
    paperLabel->setBuddy(m_paper);
    paperForm->addRow(paperLabel, m_paper);

    auto *orientationBox = new QGroupBox(QStringLiteral("方向"), this);
    // Both buttons share one parent and so exclude each other; exactly one starts checked, so
    // Landscape always has an answer.
    m_portrait = new QRadioButton(QStringLiteral("纵向(&P)"), orientationBox);
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape = new QRadioButton(QStringLiteral("横向(&L)"), orientationBox);
    m_landscape->setObjectName(QStringLiteral("landscape"));
    (landscape ? m_landscape : m_portrait)->setChecked(true);
    auto *orientationRow = new QHBoxLayout(orientationBox);
    orientationRow->addWidget(m_portrait);
    orientationRow->addWidget(m_landscape);
    orientationRow->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons are labelled here rather than by the style's own texts.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    layout->addWidget(orientationBox);
    layout->addWidget(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_paper->setFocus();
}

// The code of the chosen entry, always one from kPapers.
int PageSetupDialog::PaperCode() const { return m_paper->currentData().toInt(); }

bool PageSetupDialog::Landscape() const { return m_landscape->isChecked(); }

} // namespace vcat
