// Shows the editor's two questions on a fresh demo ledger and saves a picture of each over the
// editor: the account reference with a search typed, and the delete question for a category.
//   shot_dialogs REFERENCE.png DELETE.png
#include "DemoLedger.h"
#include "EditGrid.h"
#include "LedgerSession.h"
#include "QtMessageService.h"
#include "basVcat.h"
#include "frmVCAT.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

namespace {

constexpr int kAccountsCol = 4;
constexpr int kRestrictionCol = 3;
const QString kUnusedSign = QStringLiteral("记");

// Runs act on the first modal window other than the editor once it is up. The editor's own
// call that opened it is still waiting inside exec(), so this has to come from the event loop.
void WhenModalOpens(QWidget *editor, std::function<void(QWidget *)> act, int triesLeft = 100)
{
    QTimer::singleShot(50, editor, [editor, act, triesLeft] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != editor) {
            // Let the window lay itself out and paint before it is drawn.
            QTimer::singleShot(200, modal, [modal, act] { act(modal); });
            return;
        }
        if (triesLeft > 0)
            WhenModalOpens(editor, act, triesLeft - 1);
        else
            std::fprintf(stderr, "no dialog opened\n");
    });
}

// The editor with the window drawn centred over it, framed and titled as a desktop would.
bool SaveOver(QWidget *editor, QWidget *window, const QString &file)
{
    const QPixmap below = editor->grab();
    const QPixmap inner = window->grab();
    const int title = window->fontMetrics().height() + 10;
    const QSize outer(inner.width() + 2, inner.height() + title + 1);
    // A window taller or wider than the editor hangs over its edge onto a plain desktop.
    const int overhang = 40;
    const QPoint at(outer.width() < below.width() ? (below.width() - outer.width()) / 2 : overhang,
                    outer.height() < below.height() ? (below.height() - outer.height()) / 2 : overhang);
    QPixmap picture(qMax(below.width(), at.x() + outer.width() + overhang / 2),
                    qMax(below.height(), at.y() + outer.height() + overhang / 2));
    picture.fill(QColor(0x70, 0x80, 0x90));
    QPainter p(&picture);
    p.drawPixmap(0, 0, below);
    p.fillRect(QRect(at, outer), QColor(0x3a, 0x6e, 0xa5));
    p.setPen(Qt::white);
    p.setFont(window->font());
    p.drawText(QRect(at + QPoint(8, 0), QSize(outer.width() - 16, title)), Qt::AlignVCenter | Qt::AlignLeft,
               window->windowTitle());
    p.drawPixmap(at + QPoint(1, title), inner);
    p.end();
    return picture.save(file);
}

void Type(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// The first category whose accounts cell takes a reference (one with a restriction).
int RestrictedRow(vcat::EditGrid *g)
{
    for (int r = 1; r < g->Rows(); ++r) {
        const QString restriction = g->TextMatrix(r, kRestrictionCol).trimmed();
        if (!restriction.isEmpty() && restriction != QStringLiteral("无限制"))
            return r;
    }
    return g->Rows() > 1 ? 1 : -1;
}

int RowOf(vcat::EditGrid *g, const QString &sign)
{
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->TextMatrix(r, 1).trimmed() == sign)
            return r;
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: shot_dialogs REFERENCE.png DELETE.png\n");
        return 2;
    }
    const QString referenceFile = QString::fromLocal8Bit(argv[1]);
    const QString deleteFile = QString::fromLocal8Bit(argv[2]);
    vcat::InstallProductMessages();
    QTemporaryDir dir;
    const QString url = dir.filePath(QStringLiteral("demo.sqlite"));
    bool referenceSaved = false;
    bool deleteSaved = false;
    try {
        {
            // The demo's categories all carry vouchers and cannot be deleted; one more,
            // still unused, gets the question.
            auto db = vcat::ledger::CreateDemoLedger(url, vcat::ledger::DemoKind::Populated);
            db->Execute(QStringLiteral("INSERT INTO dsign (cSign, isignseq, ctext, itype) VALUES (?, ?, ?, ?)"),
                        {kUnusedSign, 4, QStringLiteral("记账凭证"), 0});
        }
        auto session = vcat::ledger::OpenSession(url, vcat::ledger::Demo::Operator);
        vcat::basVcat::SetLedger(session.ledger);
        vcat::frmVCAT form;
        form.show();
        auto *grid = form.findChild<vcat::EditGrid *>();
        QTimer::singleShot(500, &form, [&] {
            if (!grid || RestrictedRow(grid) < 0 || RowOf(grid, kUnusedSign) < 0) {
                std::fprintf(stderr, "no categories on the grid\n");
                form.done(QDialog::Rejected);
                return;
            }
            const int row = RestrictedRow(grid);

            // The reference: Ctrl+Enter on the accounts cell, then a search typed.
            WhenModalOpens(&form, [&](QWidget *reference) {
                auto *search = reference->findChild<QLineEdit *>(QStringLiteral("search"));
                auto *tree = reference->findChild<QTreeWidget *>(QStringLiteral("accounts"));
                if (search && tree) {
                    search->setFocus();
                    Type(search, QStringLiteral("银行"));
                    tree->expandAll();
                    QApplication::processEvents();
                    referenceSaved = SaveOver(&form, reference, referenceFile);
                }
                if (auto *dialog = qobject_cast<QDialog *>(reference))
                    dialog->reject();
                else
                    reference->close();
            });
            grid->SetFocus();
            grid->SetRow(row);
            grid->SetCol(kAccountsCol);
            QKeyEvent ctrlEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
            QApplication::sendEvent(grid, &ctrlEnter);

            // The delete question for the selected category, answered No.
            WhenModalOpens(&form, [&](QWidget *question) {
                deleteSaved = SaveOver(&form, question, deleteFile);
                if (auto *box = qobject_cast<QMessageBox *>(question); box && box->button(QMessageBox::No))
                    box->button(QMessageBox::No)->click();
                else
                    question->close();
            });
            // Down to the unused row as a user would, so the grid's row change refreshes the marker.
            const int target = RowOf(grid, kUnusedSign);
            grid->SetCol(1);
            for (int before = -1; grid->Row() != target && grid->Row() != before;) {
                before = grid->Row();
                QKeyEvent down(QEvent::KeyPress, grid->Row() < target ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
                QApplication::sendEvent(grid, &down);
            }
            form.Toolbar1_ButtonClick(QStringLiteral("Del"));
            form.done(QDialog::Accepted);
        });
        form.exec();
    } catch (const vcat::DataError &e) {
        std::fprintf(stderr, "%d %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    vcat::basVcat::ReleaseEditorState();
    if (!referenceSaved)
        std::fprintf(stderr, "reference picture not saved\n");
    if (!deleteSaved)
        std::fprintf(stderr, "delete picture not saved\n");
    return referenceSaved && deleteSaved ? 0 : 1;
}
