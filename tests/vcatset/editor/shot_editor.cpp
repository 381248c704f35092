// Shows the editor on a fresh demo ledger with its categories and saves a picture of it:
//   shot_editor OUTPUT.png [COMPONENT_FOLDER [HELP_OUTPUT.png]]
#include "DemoLedger.h"
#include "HelpFile.h"
#include "LedgerSession.h"
#include "basVcat.h"
#include "frmVCAT.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Only the output path is required; exits with 2 if it is missing.
    if (argc < 2) {
        std::fprintf(stderr, "usage: shot_editor OUTPUT.png [COMPONENT_FOLDER]\n");
        return 2;
    }
    // An optional second argument sets the folder searched for components such as the help file.
    if (argc > 2)
        vcat::SetComponentFolder(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;
    const QString url = dir.filePath(QStringLiteral("demo.sqlite"));
    int rc = 0;
    try {
        // The ledger is built in a temporary folder and removed together with dir when main
        // returns.
        vcat::ledger::CreateDemoLedger(url, vcat::ledger::DemoKind::Populated);
        auto session = vcat::ledger::OpenSession(url, vcat::ledger::Demo::Operator);
        vcat::basVcat::SetLedger(session.ledger);
        vcat::frmVCAT form;
        form.show();
        // Fires inside form.exec() once the form is shown; rc starts at 0 and becomes 1 if a
        // picture fails to save.
        QTimer::singleShot(500, &form, [&form, argc, argv, &rc] {
            rc = form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
            // A third path also grabs the window the Help command opens, looked up as the child
            // named helpWindow.
            if (argc > 3) {
                form.Toolbar1_ButtonClick(QStringLiteral("Help"));
                QWidget *help = form.findChild<QWidget *>(QStringLiteral("helpWindow"));
                if (!help || !help->grab().save(QString::fromLocal8Bit(argv[3])))
                    rc = 1;
            }
            // Ends exec() so main can return rc.
            form.done(QDialog::Accepted);
        });
        form.exec();
    } catch (const vcat::DataError &e) {
        // Prints the error's number and description and exits with 1.
        std::fprintf(stderr, "%d %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    vcat::basVcat::ReleaseEditorState();
    return rc;
}
