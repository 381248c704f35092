// Shows the preset dialog on an empty demo ledger and saves a picture of it:
//   presets_shot OUT.png   (run under a display, e.g. Xvfb, with a CJK font installed)
#include "PresetLedger.h"
#include "basVcat.h"
#include "frmVCATFill.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: presets_shot OUT.png\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));

    auto ledger = vcat::test::PresetLedger::Open(vcat::data::Engine::Sqlite);
    vcat::basVcat::SetLedger(ledger.service);
    vcat::frmVCATFill dialog([] {});
    int rc = 1;
    QTimer::singleShot(300, &dialog, [&] {
        rc = dialog.grab().save(out) ? 0 : 1;
        dialog.close();
    });
    dialog.exec();
    return rc;
}
