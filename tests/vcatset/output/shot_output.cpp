// Opens the preview of the category listing on a fresh demo ledger and saves a picture of it,
// and prints the same listing to a PDF file:
//   shot_output PREVIEW.png LISTING.pdf TEMPLATE_FOLDER
#include "DemoLedger.h"
#include "HeadlessOutput.h"
#include "HelpFile.h"
#include "LedgerSession.h"
#include "basVcat.h"
#include "frmVCAT.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: shot_output PREVIEW.png LISTING.pdf TEMPLATE_FOLDER\n");
        return 2;
    }
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const QString pdf = QString::fromLocal8Bit(argv[2]);
    vcat::SetComponentFolder(QString::fromLocal8Bit(argv[3]));
    QTemporaryDir dir;
    qputenv("VCAT_REPORT_DIR", dir.path().toUtf8());
    const QString url = dir.filePath(QStringLiteral("demo.sqlite"));
    int rc = 1;
    try {
        vcat::ledger::CreateDemoLedger(url, vcat::ledger::DemoKind::Populated);
        auto session = vcat::ledger::OpenSession(url, vcat::ledger::Demo::Operator);
        vcat::basVcat::SetLedger(session.ledger);
        QStringList lines;
        if (!vcat::PrintListingToPdf(vcat::ComponentFolder(), pdf, lines))
            return 1;
        vcat::frmVCAT form;
        form.show();
        // The preview is modal: its picture is taken from a timer once it has laid out its page.
        auto *timer = new QTimer(&form);
        QObject::connect(timer, &QTimer::timeout, &form, [&rc, picture, timer] {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!preview)
                return;
            timer->stop();
            preview->resize(1000, 760);
            QTimer::singleShot(500, preview, [preview, picture, &rc] {
                rc = preview->grab().save(picture) ? 0 : 1;
                preview->close();
            });
        });
        timer->start(100);
        form.Toolbar1_ButtonClick(QStringLiteral("Preview"));
    } catch (const vcat::DataError &e) {
        std::fprintf(stderr, "%d %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    vcat::basVcat::ReleaseEditorState();
    return rc;
}
