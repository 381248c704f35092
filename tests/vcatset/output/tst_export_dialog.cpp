// The export's save dialog as the user of the component meets it: once the component has
// loaded Qt's own Chinese texts, everything in it reads Chinese, the file types of the files
// already there as well.
#include "ModalDriver.h"
#include "OutputChoice.h"
#include "QtChineseTexts.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace vcat;
using namespace vcat::test;

class TestExportDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LoadQtChineseTexts(); }

    void readsInChinese_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::newRow("file types: an Excel workbook") << "旧的.xlsx" << "Excel 2007 电子表格";
        QTest::newRow("file types: a CSV file") << "旧的.csv" << "CSV 文档";
    }

    void readsInChinese()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        QTemporaryDir folder;
        QFile old(folder.filePath(file));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("PK");
        old.close();
        ModalDriver modals(ModalDriver::Others::Close);
        QString label, shown;
        modals.OnNext<QFileDialog>([&](QFileDialog *dialog) {
            dialog->setDirectory(folder.path());
            label = dialog->findChild<QLabel *>(QStringLiteral("fileTypeLabel"))->text();
            auto *model = dialog->findChild<QFileSystemModel *>();
            QVERIFY(model);
            // The file list fills in the background.
            QTRY_VERIFY(!model->type(model->index(old.fileName())).isEmpty());
            shown = model->type(model->index(old.fileName()));
            dialog->reject();
        });
        const OutputGuard guard;
        QVERIFY(AskExportFile(nullptr, guard, QStringLiteral("凭证类别")).isEmpty());
        QCOMPARE(label, QStringLiteral("文件类型："));
        QCOMPARE(shown, type);
    }

    // A name that promises another kind of file than the one written is refused in the dialog,
    // which stays open; the export writes CSV under .csv and Excel under .xlsx.
    void exportNameNamesItsKind_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("export: a workbook") << "out.xlsx" << true;
        QTest::newRow("export: a CSV file") << "out.CSV" << true;
        QTest::newRow("export: an old Excel name") << "out.xls" << false;
        QTest::newRow("export: a PDF name") << "out.pdf" << false;
    }

    void exportNameNamesItsKind()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QTemporaryDir folder;
        QStringList refusals;
        OutputGuard guard;
        guard.refused = [&refusals](const QString &why) { refusals << why; };
        ModalDriver modals(ModalDriver::Others::Close);
        bool stayedOpen = false;
        modals.OnNext<QFileDialog>([&](QFileDialog *dialog) {
            // Typed into the name field, as a user does.
            dialog->setDirectory(folder.path());
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(typed);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });

        const QString chosen = AskExportFile(nullptr, guard, QStringLiteral("凭证类别"));

        QCOMPARE(chosen, taken ? folder.filePath(typed) : QString());
        QCOMPARE(stayedOpen, !taken);
        QCOMPARE(refusals.size(), taken ? 0 : 1);
        if (!taken)
            QCOMPARE(refusals.first(), QStringLiteral("文件名 %1 与所写的文件不符：应以 .xlsx 或 .csv 结尾").arg(typed));
    }

    // Printing to a file writes a PDF: a name promising another kind sends the user back to the
    // print dialog.
    void printFileNamesAPdf_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("taken");
        QTest::newRow("print: a PDF") << "out.pdf" << true;
        QTest::newRow("print: no extension") << "out" << true;
        QTest::newRow("print: a workbook's name") << "out.xlsx" << false;
    }

    void printFileNamesAPdf()
    {
        QFETCH(QString, file);
        QFETCH(bool, taken);
        QTemporaryDir folder;
        QStringList refusals;
        OutputGuard guard;
        guard.refused = [&refusals](const QString &why) { refusals << why; };
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(file));
        ModalDriver modals(ModalDriver::Others::Close);
        auto asked = modals.OnNext<QDialog>([](QDialog *dialog) { dialog->reject(); });

        QCOMPARE(SettlePrintFile(printer, nullptr, guard), taken);

        QCOMPARE(asked->seen, !taken);
        QCOMPARE(refusals, taken ? QStringList{} : QStringList{QStringLiteral("文件名 %1 与所写的文件不符：应以 .pdf 结尾").arg(file)});
    }
};

QTEST_MAIN(TestExportDialog)
#include "tst_export_dialog.moc"
