#include "ModalDriver.h"
#include "OutputFixture.h"
#include "PageSetupChoice.h"
#include "frmVCAT.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>

using namespace vcat;
using namespace vcat::test;

// The editor's output commands as a user runs them: toolbar, menus, context menu, and Qt's
// own print, preview, page-setup and file dialogs.
class TestOutputEditor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<OutputFixture> m_fixture;
    std::unique_ptr<frmVCAT> m_form;

    void Open()
    {
        m_fixture->Store({{QStringLiteral("收"), QStringLiteral("收款凭证"), 1, 2},
                          {QStringLiteral("记"), QStringLiteral("记账凭证"), QVariant(), 1}});
        m_fixture->StoreCodes(QStringLiteral("收"), {QStringLiteral("1002"), QStringLiteral("1001")});
        m_form = std::make_unique<frmVCAT>();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    QAction *Action(const char *name) const { return m_form->CommandAction(QLatin1String(name)); }

private slots:
    void init() { m_fixture = std::make_unique<OutputFixture>(data::Engine::Sqlite); }

    void cleanup()
    {
        m_form.reset();
        m_fixture.reset();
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
        ModalDriver modals(ModalDriver::Others::Close);
        QFETCH(QString, command);
        Open();
        QWidget *owner = nullptr;
        Qt::CursorShape pointer = Qt::ArrowCursor;
        int pages = 0;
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
        QCOMPARE(m_fixture->ledger->tableNames.size(), 1);
        QVERIFY(!m_fixture->ReportHasTable(m_fixture->ledger->tableNames.first()));
        QVERIFY(m_fixture->messages->shown.isEmpty());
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
            auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            QVERIFY(file);
            file->setText(pdf);
            dialog->accept();
        });
        QTest::keyClick(m_form.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(asked);
        const QString text = PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("收款凭证")) && text.contains(QStringLiteral("1001,1002"))
                     && text.contains(QStringLiteral("记账凭证")) && text.contains(QStringLiteral("无限制"))
                     && text.contains(QStringLiteral("打印日期：2003.05.07")),
                 qPrintable(text));
        QVERIFY(text.indexOf(QStringLiteral("记账凭证")) < text.indexOf(QStringLiteral("收款凭证")));
        QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
    }

    void cancelledPrintWritesNothing()
    {
        ModalDriver modals(ModalDriver::Others::Close);
        Open();
        const auto dialog = modals.OnNext<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); });
        Action("Print")->trigger();
        QVERIFY2(dialog->seen, "the print dialog never came");
        QVERIFY(m_fixture->messages->shown.isEmpty());
        QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!m_fixture->ReportHasTable(m_fixture->ledger->tableNames.value(0)));
    }

    // Page setup from the File menu; the next preview lays out its pages that way.
    void pageSetupIsUsedByTheNextPreview()
    {
        ModalDriver modals(ModalDriver::Others::Close);
        Open();
        modals.OnNext<QPageSetupDialog>(
            [](QPageSetupDialog *dialog) { ChoosePageInDialog(dialog, QPageSize::A3, QPageLayout::Landscape); });
        Action("barSetup")->trigger();
        QCOMPARE(m_fixture->ledger->saved, (QList<QStringList>{{"8", "True"}}));

        QPageLayout used;
        modals.OnNext<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
            used = preview->printer()->pageLayout();
            preview->close();
        });
        Action("Preview")->trigger();
        QCOMPARE(used.pageSize().id(), QPageSize::A3);
        QCOMPARE(used.orientation(), QPageLayout::Landscape);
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
            QVERIFY(head.startsWith("\xEF\xBB\xBF"));
            written.seek(0);
            QVERIFY(QString::fromUtf8(written.readAll()).contains(QStringLiteral("收,收款凭证,借方必有,\"1001,1002\"")));
        } else {
            QCOMPARE(head, QByteArray("PK\x03\x04", 4)); // a zip archive, as .xlsx files are
        }
        QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestOutputEditor)
#include "tst_output_editor.moc"
