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
};

QTEST_MAIN(TestExportDialog)
#include "tst_export_dialog.moc"
