/*
 * Runs frmVCAT's output commands the way a user would, by triggering its named actions or pressing
 * the Ctrl+P shortcut. Every modal dialog Qt opens is answered by a ModalDriver callback. That
 * callback is registered before the trigger, because the trigger returns only after the modal
 * dialog has closed. Each test row gets a fresh SQLite OutputFixture, and Open fills it with two
 * categories and one code list before showing the form. The checks then read what the fixture
 * recorded: ledger table names, saved page settings and messages shown. They also check the cursor
 * and files written into the fixture's folder.
 */
#include "ModalDriver.h"
#include "OutputFixture.h"
#include "PageSetupChoice.h"
#include "frmVCAT.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QFileInfo>
#include <QScreen>
#include <QTest>

using namespace vcat;
using namespace vcat::test;

// The editor's output commands as a user runs them: toolbar, menus, context menu, and Qt's
// own print, preview, page-setup and file dialogs.
class TestOutputEditor : public QObject {
    Q_OBJECT

private:
    // Rebuilt by init before every test function and data row, so no row sees another's stored
    // categories or recorded messages.
    std::unique_ptr<OutputFixture> m_fixture;
    // Created only by Open; cleanup resets it before the fixture.
    std::unique_ptr<frmVCAT> m_form;

    // A QVERIFY failure here returns only from Open, not from the calling test, which then goes on
    // with the failure already recorded.
    void Open()
    {
        m_fixture->Store({{QStringLiteral("收"), QStringLiteral("收款凭证"), 1, 2},
                          {QStringLiteral("记"), QStringLiteral("记账凭证"), QVariant(), 1}});
        // The codes are stored as 1002 then 1001; the PDF and CSV checks expect "1001,1002", so
        // the output sorts them.
        m_fixture->StoreCodes(QStringLiteral("收"), {QStringLiteral("1002"), QStringLiteral("1001")});
        m_form = std::make_unique<frmVCAT>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // The data rows pass "Preview", "barPreview" and "rightPreview" to reach one command from the
    // toolbar, File menu and context menu.
    QAction *Action(const char *name) const { return m_form->CommandAction(QLatin1String(name)); }

private slots:
    void init() { m_fixture = std::make_unique<OutputFixture>(data::Engine::Sqlite); }

    void cleanup()
    {
        m_form.reset();
        m_fixture.reset();
        // Leaves no message service behind for the next test.
        SetMessageService(nullptr);
    }

    void previewIsOwnedByTheEditor_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("toolbar button") << "Preview";
        QTest::newRow("file menu") << "barPreview";
        QTest::newRow("context menu") << "rightPreview";
    }

    void previewIsOwnedByTheEditor()
    {
        // Built before Open, so the driver is already in place when the form shows.
        ModalDriver modals(ModalDriver::Others::Close);
        QFETCH(QString, command);
        Open();
        QWidget *owner = nullptr;
        Qt::CursorShape pointer = Qt::ArrowCursor;
        int pages = 0;
        // Values are copied out and compared after the trigger, because a QCOMPARE inside the
        // lambda would return only from the lambda. The cursor is read while the preview is up,
        // and it must be the wait cursor.
        modals.OnNext<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
            owner = preview->parentWidget();
            pointer = m_form->cursor().shape();
            pages = preview->findChild<QPrintPreviewWidget *>()->pageCount();
            preview->close();
        });
        Action(qPrintable(command))->trigger();
        QCOMPARE(owner, m_form.get());
        QCOMPARE(pointer, Qt::WaitCursor);
        QCOMPARE(pages, 1);
        QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
        // The preview must create exactly one table, and that table must no longer be in the
        // report once the preview is closed.
        QCOMPARE(m_fixture->ledger->tableNames.size(), 1);
        QVERIFY(!m_fixture->ReportHasTable(m_fixture->ledger->tableNames.first()));
        QVERIFY(m_fixture->messages->shown.isEmpty());
    }

    // The preview opens over most of the screen the editor is on, whole on it, the page as wide
    // as the window lets it be: at 200 % a preview of Qt's own size shows a page nobody can read.
    void previewTakesMostOfTheScreen()
    {
        ModalDriver modals(ModalDriver::Others::Close);
        Open();
        QRect frame;
        QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
        modals.OnNext<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
            frame = preview->frameGeometry();
            zoom = preview->findChild<QPrintPreviewWidget *>()->zoomMode();
            preview->close();
        });
        Action("Preview")->trigger();
        const QRect area = m_form->screen()->availableGeometry();
        // On failure the message prints the frame's position and size against the screen's
        // available size.
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6").arg(frame.x()).arg(frame.y())
                                                      .arg(frame.width()).arg(frame.height())
                                                      .arg(area.width()).arg(area.height())));
        // Integer arithmetic: an available width of 1920 gives a minimum of 1536 pixels.
        QVERIFY(frame.width() >= area.width() * 8 / 10);
        QVERIFY(frame.height() >= area.height() * 8 / 10);
        QCOMPARE(zoom, QPrintPreviewWidget::FitToWidth);
    }

    // Print to a PDF file chosen in the print dialog, as a user without a printer does.
    void printToFileFromTheDialog()
    {
        ModalDriver modals(ModalDriver::Others::Close);
        Open();
        const QString pdf = m_fixture->folder.filePath(QStringLiteral("printed.pdf"));
        bool asked = false;
        modals.OnNext<QPrintDialog>([&](QPrintDialog *dialog) {
            asked = true;
            // This QVERIFY leaves only the lambda; if the field is missing, `asked` is still true,
            // but the PDF check below fails.
            auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            QVERIFY(file);
            file->setText(pdf);
            dialog->accept();
        });
        // Sent to the form itself, so the shortcut is tested rather than an action's trigger.
        QTest::keyClick(m_form.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(asked);
        const QString text = PdfText(pdf);
        // The PDF must contain both category names, the sorted codes, "无限制" and the print-date
        // line exactly as written here.
        QVERIFY2(text.contains(QStringLiteral("收款凭证")) && text.contains(QStringLiteral("1001,1002"))
                     && text.contains(QStringLiteral("记账凭证")) && text.contains(QStringLiteral("无限制"))
                     && text.contains(QStringLiteral("打印日期：2003.05.07")),
                 qPrintable(text));
        // The second stored category prints first.
        QVERIFY(text.indexOf(QStringLiteral("记账凭证")) < text.indexOf(QStringLiteral("收款凭证")));
        QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
    }

    void cancelledPrintWritesNothing()
    {
        ModalDriver modals(ModalDriver::Others::Close);
        Open();
        // The returned handle's `seen` flag proves the dialog appeared; without it, a print
        // command that opened nothing would pass.
        const auto dialog = modals.OnNext<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); });
        Action("Print")->trigger();
        QVERIFY2(dialog->seen, "the print dialog never came");
        QVERIFY(m_fixture->messages->shown.isEmpty());
        QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
        // value(0) is used rather than first() so that an empty table list does not assert.
        QVERIFY(!m_fixture->ReportHasTable(m_fixture->ledger->tableNames.value(0)));
    }

    // Page setup from the File menu; the next preview lays out its pages that way.
    void pageSetupIsUsedByTheNextPreview()
    {
        ModalDriver modals(ModalDriver::Others::Close);
        Open();
        // The chosen A3 landscape page must be saved as exactly one row of two values.
        modals.OnNext<PageSetupDialog>(
            [](PageSetupDialog *dialog) { ChoosePageInDialog(dialog, QPageSize::A3, QPageLayout::Landscape); });
        Action("barSetup")->trigger();
        QCOMPARE(m_fixture->ledger->saved, (QList<QStringList>{{"8", "True"}}));

        QPageLayout used;
        // A second OnNext in the same test; it waits for the next preview, since the page-setup
        // callback has already been used.
        modals.OnNext<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
            used = preview->printer()->pageLayout();
            preview->close();
        });
        Action("Preview")->trigger();
        QCOMPARE(used.pageSize().id(), QPageSize::A3);
        QCOMPARE(used.orientation(), QPageLayout::Landscape);
    }

    // The page setup shows exactly what the page settings keep: the paper and its orientation,
    // no margins, no printer, and nothing complains on the way.
    void pageSetupShowsWhatIsKept()
    {
        ModalDriver modals(ModalDriver::Others::Close);
        Open();
        // Any warning but the offscreen platform's own about size hints.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints)")));
        QStringList inputs;
        // Matched through the QDialog base class, so whatever page-setup dialog the form uses is
        // caught.
        const auto setup = modals.OnNext<QDialog>([&inputs](QDialog *dialog) {
            for (QWidget *w : dialog->findChildren<QWidget *>()) {
                // Only controls a user can see are counted.
                if (!w->isVisible())
                    continue;
                if (qobject_cast<QAbstractSpinBox *>(w))
                    inputs << QStringLiteral("number ") + w->objectName();
                else if (qobject_cast<QComboBox *>(w))
                    inputs << QStringLiteral("list ") + w->objectName();
                else if (auto *option = qobject_cast<QRadioButton *>(w))
                    inputs << QStringLiteral("option ") + option->text();
                else if (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget()))
                    inputs << QStringLiteral("field ") + w->objectName();
            }
            dialog->reject();
        });
        Action("barSetup")->trigger();
        QVERIFY(setup->seen);
        // Sorted because findChildren order is not part of the check.
        inputs.sort();
        QCOMPARE(inputs, (QStringList{"list paperSize", "option 横向(&L)", "option 纵向(&P)"}));
        // Rejecting the dialog must save nothing.
        QVERIFY(m_fixture->ledger->saved.isEmpty());
    }

    // After a file was written from a dialog, the editor's status bar names it.
    void statusBarNamesTheFileWritten_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("said");
        QTest::newRow("written: export to Excel") << "Export" << "类别.xlsx" << "已输出到文件：";
        QTest::newRow("written: export to CSV") << "barDout" << "类别.csv" << "已输出到文件：";
        // Printing to a file uses a different prefix from the two exports.
        QTest::newRow("written: print to a PDF file") << "Print" << "类别.pdf" << "已打印到文件：";
    }

    void statusBarNamesTheFileWritten()
    {
        ModalDriver modals(ModalDriver::Others::Close);
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, said);
        Open();
        const QString path = m_fixture->folder.filePath(file);
        // Printing names its file in the print dialog's filename field; both exports use the file
        // dialog's name field.
        if (command == QLatin1String("Print")) {
            modals.OnNext<QPrintDialog>([&](QPrintDialog *dialog) {
                dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(path);
                dialog->accept();
            });
        } else {
            modals.OnNext<QFileDialog>([&](QFileDialog *dialog) {
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            });
        }
        Action(qPrintable(command))->trigger();
        QVERIFY(QFileInfo::exists(path));
        auto *line = m_form->findChild<QLabel *>(QStringLiteral("lblWritten"));
        QVERIFY(line);
        QVERIFY(line->isVisible());
        // The tooltip holds the full native path. The label may be shortened to fit, but it keeps
        // the prefix and the file name.
        QCOMPARE(line->toolTip(), said + QDir::toNativeSeparators(path));
        QVERIFY(line->text().startsWith(said));
        QVERIFY(line->text().endsWith(file));
        // The shown text must fit inside the label's width.
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
    }

    void exportProposesANameInTheDocumentsFolder_data()
    {
        QTest::addColumn<bool>("documentsExist");
        QTest::newRow("proposal: in the documents folder") << true;
        QTest::newRow("proposal: in the home folder without one") << false;
    }

    void exportProposesANameInTheDocumentsFolder()
    {
        QFETCH(bool, documentsExist);
        ModalDriver modals(ModalDriver::Others::Close);
        // A throwaway home whose user-dirs.dirs always names 文档 as the documents folder, whether
        // or not that folder is created.
        QTemporaryDir home;
        const QString documents = home.filePath(QStringLiteral("文档"));
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".config")));
        if (documentsExist)
            QVERIFY(QDir(home.path()).mkpath(QStringLiteral("文档")));
        QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
        dirs.close();
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Set before Open, so the documents location resolves from the file written above.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        Open();
        QString folder, proposed, afterCsv;
        modals.OnNext<QFileDialog>([&](QFileDialog *dialog) {
            folder = dialog->directory().absolutePath();
            proposed = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            // The second type, chosen from the keyboard.
            QTest::keyClick(types, Qt::Key_Down);
            QCOMPARE(types->currentIndex(), 1);
            afterCsv = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
            dialog->reject();
        });
        Action("Export")->trigger();
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        // Without the documents folder, the proposal falls back to the home folder itself.
        QCOMPARE(folder, documentsExist ? documents : QDir(home.path()).absolutePath());
        QCOMPARE(proposed, QStringLiteral("凭证类别.xlsx"));
        QCOMPARE(afterCsv, QStringLiteral("凭证类别.csv"));
    }

    void exportAsksWhereToSave_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::newRow("toolbar, excel") << "Export" << "out.xlsx";
        QTest::newRow("context menu, csv") << "rightDout" << "out.csv";
        QTest::newRow("file menu, csv") << "barDout" << "out.csv";
    }

    void exportAsksWhereToSave()
    {
        ModalDriver modals(ModalDriver::Others::Close);
        QFETCH(QString, command);
        QFETCH(QString, file);
        Open();
        const QString path = m_fixture->folder.filePath(file);
        // Return in the name field accepts the dialog as a user's click would, and the export then
        // writes the file.
        modals.OnNext<QFileDialog>([&](QFileDialog *dialog) {
            // Typed into the name field and confirmed with Return, as a user does.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        });
        Action(qPrintable(command))->trigger();
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray head = written.read(4);
        if (file.endsWith(QLatin1String(".csv"))) {
            // UTF-8 byte order mark, so spreadsheet programs read the Chinese text correctly.
            QVERIFY(head.startsWith("\xEF\xBB\xBF"));
            written.seek(0);
            // The code list is quoted because it contains the CSV separator.
            QVERIFY(QString::fromUtf8(written.readAll()).contains(QStringLiteral("收,收款凭证,借方必有,\"1001,1002\"")));
        } else {
            QCOMPARE(head, QByteArray("PK\x03\x04", 4)); // a zip archive, as .xlsx files are
        }
        QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
    }
};

// The class is declared in this .cpp file with Q_OBJECT, so the moc output must be included after
// it.
QTEST_MAIN(TestOutputEditor)
#include "tst_output_editor.moc"
