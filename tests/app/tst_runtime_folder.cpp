#include "RuntimeFolder.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList warnings;

void Record(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg)
        warnings << text;
}

} // namespace

// A program started without XDG_RUNTIME_DIR (a root shell, cron) writes nothing of Qt's to the
// console, and never takes a runtime folder that is not private to it.
class RuntimeFolderTest : public QObject {
    Q_OBJECT
private slots:
    void namesAPrivateFolderOnly_data()
    {
        QTest::addColumn<int>("existingMode"); // -1: no folder yet
        QTest::addColumn<bool>("named");

        QTest::newRow("no folder yet: made 0700 and named") << -1 << true;
        QTest::newRow("our private folder: named") << 0700 << true;
        QTest::newRow("a folder others may read: left to Qt") << 0755 << false;
    }

    void namesAPrivateFolderOnly()
    {
        QFETCH(int, existingMode);
        QFETCH(bool, named);
        QTemporaryDir tmp;
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        const QString folder = tmp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
        if (existingMode >= 0) {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(existingMode)) == 0);
        }

        vcat::app::NameRuntimeFolder();

        QCOMPARE(!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"), named);
        if (!named)
            return;
        QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), folder);
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(folder).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        // What the windows ask for: no warning of Qt's on the way.
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(Record);
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        qInstallMessageHandler(previous);
        QCOMPARE(runtime, folder);
        QCOMPARE(warnings, QStringList());
    }
};

QTEST_GUILESS_MAIN(RuntimeFolderTest)
#include "tst_runtime_folder.moc"
