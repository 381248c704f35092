#include "FifoReader.h"
#include "FileFacts.h"
#include "OutputFile.h"
#include "OutputTarget.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vcat;
using namespace vcat::test;

namespace {

// Sets the process umask for one scope.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

// The one check and the one writer of every output file: never the ledger's databases or their
// side files by any name, special files written directly, anything else whole, with one mode
// and one link rule.
class TestOutputFile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_ledger; // a stand-in ledger file: the check goes by name and identity, not content
    QByteArray m_ledgerBytes;

    QString Path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("books/sub")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("elsewhere")));
        m_ledger = Path(QStringLiteral("books/o.sqlite"));
        m_ledgerBytes = QByteArray("SQLite format 3") + QByteArray(4081, '\1');
        Put(m_ledger, m_ledgerBytes);
        Put(m_ledger + QStringLiteral("-wal"), "wal");
        Put(m_ledger + QStringLiteral("-shm"), "shm");
    }

    // Every name the ledger or a side file can be reached by; the refusal names the ledger and
    // nothing is written, neither the ledger nor the name.
    void ledgerFilesAreRefusedByEveryName_data()
    {
        QTest::addColumn<QString>("target");  // relative to the test folder
        QTest::addColumn<QString>("prepare"); // "link:TO", "hardlink:TO" or empty
        QTest::addColumn<QString>("refusal");
        const QString itself = QStringLiteral("账套数据库");
        const QString side = QStringLiteral("的附属文件");
        QTest::newRow("ledger: its own path") << "books/o.sqlite" << QString() << itself;
        QTest::newRow("ledger: through . and ..") << "books/sub/.././o.sqlite" << QString() << itself;
        QTest::newRow("ledger: a symbolic link beside it") << "books/link.xlsx" << "link:o.sqlite" << itself;
        QTest::newRow("ledger: a chain of links from another folder")
            << "elsewhere/second.csv" << "link:first.csv" << itself;
        QTest::newRow("ledger: a hard link in another folder") << "elsewhere/hard.pdf" << "hardlink:books/o.sqlite"
                                                               << itself;
        QTest::newRow("side file: -wal, existing") << "books/o.sqlite-wal" << QString() << side;
        QTest::newRow("side file: -shm through ..") << "books/sub/../o.sqlite-shm" << QString() << side;
        QTest::newRow("side file: -journal, not there yet") << "books/o.sqlite-journal" << QString() << side;
        QTest::newRow("side file: a link to the -journal name") << "elsewhere/j.csv" << "link:../books/o.sqlite-journal"
                                                                << side;
    }

    void ledgerFilesAreRefusedByEveryName()
    {
        QFETCH(QString, target);
        QFETCH(QString, prepare);
        QFETCH(QString, refusal);
        const QString path = Path(target);
        if (prepare.startsWith(QLatin1String("link:"))) {
            QFile::remove(path);
            QVERIFY(QFile::link(prepare.mid(5), path));
        } else if (prepare.startsWith(QLatin1String("hardlink:"))) {
            QFile::remove(path);
            QCOMPARE(::link(QFile::encodeName(Path(prepare.mid(9))).constData(), QFile::encodeName(path).constData()), 0);
        }
        if (target == QLatin1String("elsewhere/second.csv")) {
            QFile::remove(Path(QStringLiteral("elsewhere/first.csv")));
            QVERIFY(QFile::link(m_ledger, Path(QStringLiteral("elsewhere/first.csv"))));
        }
        const QStringList before = Entries(Path(QStringLiteral("books")));

        const QString problem = OutputTargetProblem(path, {m_ledger});
        QVERIFY2(problem.contains(refusal) && problem.contains(QDir::toNativeSeparators(m_ledger)), qPrintable(problem));
        QCOMPARE(problem.contains(QStringLiteral("附属文件")), refusal.contains(QStringLiteral("附属文件")));
        QVERIFY2(problem.contains(QStringLiteral("请另选文件名")), qPrintable(problem));
        QString why;
        QVERIFY(!WriteOutputFile(path, "a,b\r\n", {m_ledger}, why));
        QCOMPARE(why, problem);

        QCOMPARE(Bytes(m_ledger), m_ledgerBytes);
        QCOMPARE(Bytes(m_ledger + QStringLiteral("-wal")), QByteArray("wal"));
        QCOMPARE(Entries(Path(QStringLiteral("books"))), before);
        // The ledger named through a link is the same ledger.
        QVERIFY(!OutputTargetProblem(path, {Path(QStringLiteral("books/sub/../o.sqlite"))}).isEmpty());
    }

    // Names that only look alike are not the ledger.
    void neighboursOfTheLedgerAreWritten_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("another ending") << "books/o.sqlite-wal.csv";
        QTest::newRow("a prefix of the name") << "books/o.sqlit";
        QTest::newRow("the same name in another folder") << "elsewhere/o.sqlite";
        QTest::newRow("a copy of the ledger") << "elsewhere/copy.sqlite";
    }

    void neighboursOfTheLedgerAreWritten()
    {
        QFETCH(QString, target);
        const QString path = Path(target);
        if (target.endsWith(QLatin1String("copy.sqlite")))
            QVERIFY(QFile::copy(m_ledger, path));
        QString why;
        QVERIFY2(WriteOutputFile(path, "x\r\n", {m_ledger}, why), qPrintable(why));
        QCOMPARE(Bytes(path), QByteArray("x\r\n"));
        QCOMPARE(Bytes(m_ledger), m_ledgerBytes);
        QFile::remove(path);
    }

    // Standard output that the shell opened on the ledger (">> o.sqlite") is refused as well.
    void standardOutputOnTheLedgerIsRefused()
    {
        const int saved = ::dup(STDOUT_FILENO);
        const int ledger = ::open(QFile::encodeName(m_ledger).constData(), O_WRONLY | O_APPEND);
        QVERIFY(saved >= 0 && ledger >= 0);
        ::dup2(ledger, STDOUT_FILENO);
        QString why;
        const bool written = WriteOutputFile(QStringLiteral("-"), "x", {m_ledger}, why);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        ::close(ledger);
        QVERIFY(!written);
        QVERIFY2(why.contains(QStringLiteral("标准输出")), qPrintable(why));
        QCOMPARE(Bytes(m_ledger), m_ledgerBytes);
    }

    void foldersAndSocketsAreRefused()
    {
        QVERIFY(OutputTargetProblem(Path(QStringLiteral("elsewhere")), {}).contains(QStringLiteral("是文件夹")));
        const QString socketPath = Path(QStringLiteral("elsewhere/s.sock"));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(socketPath);
        if (name.size() >= qsizetype(sizeof(address.sun_path)))
            QSKIP("temporary folder too deep for a socket name");
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        QString why;
        QVERIFY(!WriteOutputFile(socketPath, "x", {}, why));
        QVERIFY2(why.contains(QStringLiteral("不是普通文件")), qPrintable(why));
        QVERIFY(S_ISSOCK(StatOf(socketPath).st_mode));
        ::close(fd);
        QFile::remove(socketPath);
    }

    // A FIFO gets the bytes as they come and stays a FIFO; without a reader the writer does
    // not wait for one.
    void fifoIsWrittenDirectly()
    {
        const QString fifo = Path(QStringLiteral("elsewhere/pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QString why;
        QVERIFY(!WriteOutputFile(fifo, "x", {}, why));
        QVERIFY2(why.contains(QStringLiteral("没有程序在读")), qPrintable(why));
        QVERIFY(S_ISFIFO(StatOf(fifo).st_mode));

        // A reader that waits before the writer comes.
        FifoReader reader(fifo);
        const QByteArray sent = QByteArray("a,b\r\n").repeated(30000); // more than a pipe holds
        QVERIFY2(WriteOutputFile(fifo, sent, {}, why), qPrintable(why));
        QCOMPARE(reader.Take(), sent);
        QVERIFY(S_ISFIFO(StatOf(fifo).st_mode));
        QCOMPARE(Entries(Path(QStringLiteral("elsewhere"))).filter(QStringLiteral(".part")), QStringList());
        QFile::remove(fifo);
    }

    // A character device node of our own (the null device's numbers) is written, not replaced.
    void characterDeviceIsWrittenDirectly()
    {
        const QString node = Path(QStringLiteral("elsewhere/null"));
        if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        const struct stat before = StatOf(node);
        QString why;
        QVERIFY2(WriteOutputFile(node, "a,b\r\n", {}, why), qPrintable(why));
        const struct stat after = StatOf(node);
        QVERIFY(S_ISCHR(after.st_mode));
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_rdev, before.st_rdev);
        QFile::remove(node);
    }

    // A new file gets 0666 less the umask; a replaced one keeps what its owner gave it.
    void modeFollowsTheUmask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("oldMode"); // -1: no old file
        QTest::addColumn<int>("expected");
        QTest::newRow("new file, umask 022") << 022 << -1 << 0644;
        QTest::newRow("new file, umask 027") << 027 << -1 << 0640;
        QTest::newRow("new file, umask 077") << 077 << -1 << 0600;
        QTest::newRow("replaced file 0600, umask 022") << 022 << 0600 << 0600;
        QTest::newRow("replaced file 0664, umask 077") << 077 << 0664 << 0664;
    }

    void modeFollowsTheUmask()
    {
        QFETCH(int, mask);
        QFETCH(int, oldMode);
        QFETCH(int, expected);
        const QString path = Path(QStringLiteral("elsewhere/mode.csv"));
        QFile::remove(path);
        if (oldMode >= 0) {
            Put(path, "old");
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
        }
        QString why;
        {
            const Umask scope{mode_t(mask)};
            QVERIFY2(WriteOutputFile(path, "new", {}, why), qPrintable(why));
        }
        QCOMPARE(int(StatOf(path).st_mode & 07777), expected);
        QCOMPARE(Bytes(path), QByteArray("new"));
        QFile::remove(path);
    }

    // A link is written through: the file it names is replaced whole, the link stays a link. A
    // link to a file not made yet makes it.
    void linksAreWrittenThrough_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("link to an existing file") << true;
        QTest::newRow("link to a missing file") << false;
    }

    void linksAreWrittenThrough()
    {
        QFETCH(bool, targetExists);
        const QString real = Path(QStringLiteral("elsewhere/real.csv"));
        const QString link = Path(QStringLiteral("books/sub/to-real.csv"));
        QFile::remove(real);
        QFile::remove(link);
        if (targetExists)
            Put(real, "old contents");
        QVERIFY(QFile::link(QStringLiteral("../../elsewhere/real.csv"), link));
        QString why;
        QVERIFY2(WriteOutputFile(link, "new", {m_ledger}, why), qPrintable(why));
        QVERIFY(S_ISLNK(StatOf(link, false).st_mode));
        QCOMPARE(Bytes(real), QByteArray("new"));
        QCOMPARE(Entries(Path(QStringLiteral("books/sub"))), QStringList{QStringLiteral("to-real.csv")});
        QCOMPARE(Entries(Path(QStringLiteral("elsewhere"))).filter(QStringLiteral(".part")), QStringList());
    }

    // In a sticky folder that everybody may write (as /tmp), another user's link is not followed.
    void othersLinksInASharedFolderAreNotFollowed()
    {
        if (::geteuid() != 0)
            QSKIP("a link owned by another user needs root to make");
        const QString shared = Path(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString victim = Path(QStringLiteral("elsewhere/victim.txt"));
        Put(victim, "precious");
        const QString planted = shared + QStringLiteral("/export.csv");
        QVERIFY(QFile::link(victim, planted));
        QCOMPARE(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        QString why;
        QVERIFY(!WriteOutputFile(planted, "x", {}, why));
        QVERIFY2(why.contains(QStringLiteral("其他用户")), qPrintable(why));
        QCOMPARE(Bytes(victim), QByteArray("precious"));
        // The same link made by this account is followed.
        QCOMPARE(::lchown(QFile::encodeName(planted).constData(), ::geteuid(), ::getegid()), 0);
        QVERIFY2(WriteOutputFile(planted, "x", {}, why), qPrintable(why));
        QCOMPARE(Bytes(victim), QByteArray("x"));
    }

    // A failure leaves neither the target nor a temporary file.
    void failedWriteLeavesNothing()
    {
        QString why;
        const QString missing = Path(QStringLiteral("elsewhere/no/such/out.csv"));
        QVERIFY(!WriteOutputFile(missing, "x", {}, why));
        QVERIFY2(why.contains(QStringLiteral("文件夹不存在")), qPrintable(why));
        const QString full = QStringLiteral("/dev/full");
        if (QFile::exists(full)) {
            QVERIFY(!WriteOutputFile(full, "x", {}, why));
            QVERIFY2(why.contains(QStringLiteral("磁盘已满")), qPrintable(why));
        }
        QCOMPARE(Entries(Path(QStringLiteral("elsewhere"))).filter(QStringLiteral(".part")), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_output_file.moc"
