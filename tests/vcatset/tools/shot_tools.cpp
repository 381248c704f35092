// Opens the editor on a fresh demo ledger, then the accounting calendar (F7) and the calculator
// (F9) from it, and saves a picture of each tool:
//   shot_tools CALENDAR.png CALCULATOR.png
#include "CalculatorWindow.h"
#include "DemoLedger.h"
#include "LedgerSession.h"
#include "basVcat.h"
#include "frmKJYL.h"
#include "frmVCAT.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Runs act on the modal window that the next command opens, once it is painted.
void OnModal(const std::function<void(QWidget *)> &act)
{
    // The 400 ms delay gives the command time to open its modal window and paint it; act receives
    // null when no modal window is active.
    QTimer::singleShot(400, qApp, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        act(modal);
        // Closing the window ends its modal run so the command that opened it can return.
        if (modal)
            modal->close();
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Both output paths are required; a missing one exits with 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: shot_tools CALENDAR.png CALCULATOR.png\n");
        return 2;
    }
    const QString calendarFile = QString::fromLocal8Bit(argv[1]);
    const QString calculatorFile = QString::fromLocal8Bit(argv[2]);
    // The demo ledger lives in a temporary directory that is removed when main returns.
    QTemporaryDir dir;
    const QString url = dir.filePath(QStringLiteral("demo.sqlite"));
    // Stays 1 unless both pictures are saved.
    int rc = 1;
    try {
        vcat::ledger::CreateDemoLedger(url, vcat::ledger::DemoKind::Populated);
        auto session = vcat::ledger::OpenSession(url, vcat::ledger::Demo::Operator);
        vcat::basVcat::SetLedger(session.ledger);
        vcat::frmVCAT form;
        form.show();
        // Runs inside form.exec() once the editor is up. The saved flags are read straight after
        // the triggers, so this relies on each trigger returning only once its modal window has
        // closed.
        QTimer::singleShot(300, &form, [&] {
            bool calendarSaved = false;
            bool calculatorSaved = false;
            OnModal([&](QWidget *w) {
                // False unless the active modal window is the calendar and its picture was
                // written.
                calendarSaved = qobject_cast<vcat::frmKJYL *>(w) && w->grab().save(calendarFile);
            });
            form.findChild<QAction *>(QStringLiteral("barCale"))->trigger();
            OnModal([&](QWidget *w) {
                auto *calculator = qobject_cast<vcat::calc::CalculatorWindow *>(w);
                if (!calculator)
                    return;
                using vcat::calc::Key;
                // 1,234.5 × 3 kept in memory, then 0.1 + 0.2.
                for (Key k : {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Point, Key::Digit5,
                              Key::Multiply, Key::Digit3, Key::Equals, Key::MemoryAdd, Key::Digit0,
                              Key::Point, Key::Digit1, Key::Add, Key::Digit0, Key::Point, Key::Digit2,
                              Key::Equals})
                    calculator->Press(k);
                calculatorSaved = w->grab().save(calculatorFile);
            });
            form.findChild<QAction *>(QStringLiteral("barCalc"))->trigger();
            rc = calendarSaved && calculatorSaved ? 0 : 1;
            // Ends form.exec(), so main goes on to release the editor state.
            form.done(QDialog::Accepted);
        });
        form.exec();
    } catch (const vcat::DataError &e) {
        // A DataError from the block is reported by number and description, with exit code 1.
        std::fprintf(stderr, "%d %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    vcat::basVcat::ReleaseEditorState();
    return rc;
}
