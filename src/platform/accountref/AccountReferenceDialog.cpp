/*
 * Builds the account reference dialog. FillAccountTree lays the chart out as a checkable tree, and
 * every change to the search field refilters it through FilterAccountTree. An event filter lets
 * the search field steer the tree. Every way of choosing (the OK button, Enter reaching the
 * default button, or a double click) goes through accept. accept gathers the ticked codes, or else
 * the visible current account, into m_chosen for ChosenCodes.
 */
#include "AccountReferenceDialog.h"

#include "AccountTree.h"
#include "CjkFont.h"
#include "Twips.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vcat {

AccountReferenceDialog::AccountReferenceDialog(const QList<ChartEntry> &chart, QWidget *parent)
    : QDialog(parent), m_search(new QLineEdit(this)), m_tree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("AccountReference"));
    setWindowTitle(QStringLiteral("科目参照"));
    setFont(CjkFont(9));
    // The size is given in twips and converted to pixels for this widget.
    resize(TwipsToPxX(6000, this), TwipsToPxY(6600, this));

    auto *searchLabel = new QLabel(QStringLiteral("查找(&S)："), this);
    searchLabel->setBuddy(m_search);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setPlaceholderText(QStringLiteral("科目编码或名称"));
    m_search->setClearButtonEnabled(true);
    // The dialog sees the field's key presses first; eventFilter forwards navigation keys and
    // Space from here.
    m_search->installEventFilter(this);

    m_tree->setObjectName(QStringLiteral("accounts"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({QStringLiteral("科目编码"), QStringLiteral("科目名称")});
    m_tree->setRootIsDecorated(true);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(true);
    FillAccountTree(m_tree, chart);

    auto *hint = new QLabel(QStringLiteral("空格勾选多个科目，回车或双击选定，Esc 取消"), this);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // OK is the default button, so Enter pressed in the search field accepts. Cancel never becomes
    // the default, even when it has focus.
    ok->setDefault(true);
    cancel->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tree, 1);
    layout->addLayout(bottom);

    // Every text change refilters the tree and moves the current item to the first match,
    // including the change SetSearchText makes.
    connect(m_search, &QLineEdit::textChanged, this, &AccountReferenceDialog::Search);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &AccountReferenceDialog::ChooseItem);
    connect(ok, &QPushButton::clicked, this, &AccountReferenceDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &AccountReferenceDialog::reject);

    // Starting on the first top-level account gives Enter something to choose before any search is
    // typed.
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_search->setFocus();
}

void AccountReferenceDialog::SetSearchText(const QString &text)
{
    m_search->setText(text);
}

void AccountReferenceDialog::Search(const QString &text)
{
    QTreeWidgetItem *first = FilterAccountTree(m_tree, text);
    // When nothing matches, first is null and the current item is cleared. accept then has only
    // ticked accounts to return.
    m_tree->setCurrentItem(first);
    if (first)
        m_tree->scrollToItem(first);
}

void AccountReferenceDialog::ChooseItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Ticking the item makes CheckedCodes include it, so a double click chooses it together with
    // any accounts already ticked.
    item->setCheckState(0, Qt::Checked);
    accept();
}

void AccountReferenceDialog::accept()
{
    m_chosen = CheckedCodes(m_tree);
    QTreeWidgetItem *current = m_tree->currentItem();
    // The current account counts only when nothing is ticked and the filter has not hidden it.
    // With neither, m_chosen stays empty and AccountReference::Show treats the acceptance like a
    // cancel.
    if (m_chosen.isEmpty() && current && !current->isHidden())
        m_chosen << current->text(0);
    QDialog::accept();
}

// While typing the search, the arrow and page keys walk the tree and Space ticks its current
// account, so the keyboard never has to leave the search field.
bool AccountReferenceDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Passing the same event on makes the tree move its current item as if it had focus.
            // Returning true keeps the line edit from also handling it.
            QCoreApplication::sendEvent(m_tree, event);
            return true;
        case Qt::Key_Space:
            // Searches are trimmed, so a blank has nothing to add to one.
            if (key->modifiers() == Qt::NoModifier) {
                // Space toggles the current account's tick. With any modifier it falls through and
                // is typed into the field.
                if (QTreeWidgetItem *item = m_tree->currentItem())
                    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vcat
