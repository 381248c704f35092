#include "EditGrid.h"
#include "FileFacts.h"
#include "GridTyping.h"
#include "HelpFile.h"
#include "LedgerInit.h"
#include "LedgerSession.h"
#include "ModalDriver.h"
#include "PdfRead.h"
#include "ScriptedMessages.h"
#include "SqlDatabase.h"
#include "basVcat.h"
#include "frmVCAT.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace vcat;
using namespace vcat::test;

// The editor open on a real ledger file: 数据输出 and 打印 to a PDF file, pointed at the ledger
// by one of its names, refuse it in the window before anything is written, let the user choose
// another name, and the editor goes on saving rows into the ledger.
class TestOutputLedgerFile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_cases = 0;
    QString m_ledger;
    std::optional<ledger::LedgerSession> m_session;
    std::shared_ptr<ScriptedMessages> m_messages;
    std::unique_ptr<frmVCAT> m_form;
    QByteArray m_ledgerBytes;
    ino_t m_ledgerInode = 0;
    QString m_folder;

    // A name of the ledger as the row asks for it.
    QString NameOfLedger(const QString &form)
    {
        const QString folder = QFileInfo(m_ledger).absolutePath();
        if (form == QLatin1String("itself"))
            return m_ledger;
        if (form == QLatin1String("through . and ..")) {
            QDir(folder).mkdir(QStringLiteral("sub"));
            return folder + QStringLiteral("/./sub/../o.sqlite");
        }
        if (form == QLatin1String("-wal side file"))
            return m_ledger + QStringLiteral("-wal");
        const QString other = m_folder + QStringLiteral("/other");
        QDir().mkpath(other);
        const QString name = other + (form.contains(QLatin1String("csv")) ? QStringLiteral("/categories.csv")
                                                                         : QStringLiteral("/categories.xlsx"));
        if (form.startsWith(QLatin1String("hard link")))
            ::link(QFile::encodeName(m_ledger).constData(), QFile::encodeName(name).constData());
        else
            QFile::link(m_ledger, name);
        return name;
    }

    QAction *Action(const char *name) const { return m_form->findChild<QAction *>(QLatin1String(name)); }

    // The one refusal, in the window's information style and title, naming the ledger.
    void ExpectOneRefusal()
    {
        QCOMPARE(m_messages->shown.size(), 1);
        const ScriptedMessages::Shown &shown = m_messages->shown.first();
        QCOMPARE(shown.style, int(MsgStyle::Information));
        QCOMPARE(shown.title, QStringLiteral("提示信息"));
        QVERIFY2(shown.text.contains(QStringLiteral("账套数据库")) && shown.text.contains(QStringLiteral("请另选文件名")),
                 qPrintable(shown.text));
    }

    // The ledger file is the one the editor opened, byte for byte, and takes a new row.
    void ExpectLedgerIntactAndInUse()
    {
        QCOMPARE(StatOf(m_ledger).st_ino, m_ledgerInode);
        QCOMPARE(Bytes(m_ledger), m_ledgerBytes);
        auto *grid = m_form->findChild<EditGrid *>(QStringLiteral("grdDisMod"));
        QVERIFY(grid);
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        grid->SetFocus();
        TypeNewRow(grid, QStringLiteral("Z"), QStringLiteral("N"));
        if (QTest::currentTestFailed())
            return;
        KeyTo(grid, Qt::Key_Up);
        QTRY_COMPARE(grid->NewRowIndex(), 0);
        auto reader = data::SqlDatabase::Open(m_ledger);
        QCOMPARE(reader->QueryValue(QStringLiteral("select ctext from dsign where cSign = 'Z'")).toString(),
                 QStringLiteral("N"));
        QCOMPARE(reader->QueryValue(QStringLiteral("select count(*) from dsign")).toInt(), 4);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QFile::copy(QStringLiteral(VCAT_PRINTDEF), m_dir.filePath(QStringLiteral("printdef.rep"))));
        SetComponentFolder(m_dir.path());
        qputenv("VCAT_REPORT_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("reports"))));
    }

    void init()
    {
        m_folder = m_dir.filePath(QStringLiteral("case%1").arg(++m_cases));
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/books")));
        m_ledger = m_folder + QStringLiteral("/books/o.sqlite");
        QVERIFY(ledger::InitDemoLedger(m_ledger, ledger::DemoKind::Populated).created);
        m_session = ledger::OpenSession(m_ledger, QStringLiteral("demo"), QDate(2026, 1, 15));
        basVcat::SetLedger(m_session->ledger);
        m_messages = ScriptedMessages::Install();
        m_form = std::make_unique<frmVCAT>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // The editor has read the ledger; from here on nothing may write the file but a row.
        m_ledgerBytes = Bytes(m_ledger);
        m_ledgerInode = StatOf(m_ledger).st_ino;
    }

    void cleanup()
    {
        m_form.reset();
        basVcat::ReleaseEditorState();
        m_session.reset();
        SetMessageService(nullptr);
    }

    void exportDialogRefusesTheLedger_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("the ledger's own path") << "itself";
        QTest::newRow("a symbolic link to the ledger, Excel") << "symbolic link";
        QTest::newRow("a symbolic link to the ledger, CSV") << "symbolic link csv";
        QTest::newRow("a hard link to the ledger") << "hard link";
        QTest::newRow("the ledger through . and ..") << "through . and ..";
        QTest::newRow("the ledger's -wal side file") << "-wal side file";
    }

    // Typed into the name field of 导出 and confirmed with Return: the refusal comes before
    // Qt asks whether to replace the file, the dialog stays, and another name goes through.
    void exportDialogRefusesTheLedger()
    {
        ModalDriver modals(ModalDriver::Others::Close);
        QFETCH(QString, form);
        const QString refused = NameOfLedger(form);
        const QString chosen = m_folder + QStringLiteral("/listing.xlsx");
        // Were Qt to ask "replace it?", the user would say yes.
        modals.Answer(QMessageBox::Yes);
        modals.Answer(QMessageBox::Yes);
        bool stayed = false;
        modals.OnNext<QFileDialog>([&](QFileDialog *dialog) {
            // The name field has the focus, as when the user types into it.
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setFocus();
            name->setText(refused);
            QTest::keyClick(name, Qt::Key_Return);
            stayed = dialog->isVisible();
            // Another name chosen: it replaces the refused one, the view's selection included.
            dialog->selectFile(chosen);
            name->setText(chosen);
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog->isVisible()) // a wrong turn fails the test rather than hanging it
                dialog->reject();
        });
        Action("Export")->trigger();
        QVERIFY(stayed);
        QVERIFY2(modals.boxes.isEmpty(), qPrintable(modals.Seen().join(QLatin1Char('\n'))));
        ExpectOneRefusal();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(Bytes(chosen).startsWith("PK\x03\x04"));
        ExpectLedgerIntactAndInUse();
    }

    void printDialogRefusesTheLedger_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("fromPreview");
        QTest::newRow("print: the ledger's own path") << "itself" << false;
        QTest::newRow("print: a symbolic link to the ledger") << "symbolic link" << false;
        QTest::newRow("print: the ledger's -wal side file") << "-wal side file" << false;
        QTest::newRow("preview's print button: the ledger's own path") << "itself" << true;
    }

    // Print to a PDF file named in the print dialog: the dialog opens again on the refused
    // name, and the name chosen then gets the PDF.
    void printDialogRefusesTheLedger()
    {
        ModalDriver modals(ModalDriver::Others::Close);
        QFETCH(QString, form);
        QFETCH(bool, fromPreview);
        const QString refused = NameOfLedger(form);
        const QString chosen = m_folder + QStringLiteral("/listing.pdf");
        QString offeredAgain;
        const auto answerPrintDialog = [&] {
            modals.OnNext<QPrintDialog>([&](QPrintDialog *first) {
                auto *file = first->findChild<QLineEdit *>(QStringLiteral("filename"));
                QVERIFY(file);
                file->setText(refused);
                modals.OnNext<QPrintDialog>([&](QPrintDialog *again) {
                    auto *name = again->findChild<QLineEdit *>(QStringLiteral("filename"));
                    QVERIFY(name);
                    offeredAgain = name->text();
                    name->setText(chosen);
                    again->accept();
                });
                first->accept();
            });
        };
        if (fromPreview) {
            modals.OnNext<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
                QAction *print = nullptr;
                for (QAction *action : preview->findChildren<QAction *>()) {
                    if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
                        print = action;
                }
                QVERIFY(print);
                answerPrintDialog();
                print->trigger();
                preview->close();
            });
            Action("Preview")->trigger();
        } else {
            answerPrintDialog();
            Action("Print")->trigger();
        }
        ExpectOneRefusal();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QFileInfo(offeredAgain).absoluteFilePath(), QFileInfo(refused).absoluteFilePath());
        QVERIFY2(PdfText(chosen).contains(QStringLiteral("收款凭证")), qPrintable(PdfText(chosen)));
        ExpectLedgerIntactAndInUse();
    }
};

QTEST_MAIN(TestOutputLedgerFile)
#include "tst_output_ledgerfile.moc"
