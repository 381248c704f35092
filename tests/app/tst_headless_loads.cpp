#include "HostRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using vcat::test::HostRun;

// The commands without a window load no window library: the dynamic linker's own record of
// every library a run of vcatset opened (LD_DEBUG=files) is read, on both engines.
class HeadlessLoadsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loadsNoWindowLibrary_data();
    void loadsNoWindowLibrary();

private:
    QString Ledger(const QString &engine);

    QTemporaryDir m_dir;
    QString m_pgUrl;
    QMap<QString, QString> m_ledgers;
    int m_outputs = 0;
};

namespace {

const QString kWidgets = QStringLiteral("libQt6Widgets.so");
const QString kGui = QStringLiteral("libQt6Gui.so");
const QString kPrintSupport = QStringLiteral("libQt6PrintSupport.so");

struct TracedRun {
    HostRun run;
    QString trace; // every line the dynamic linker wrote about files
};

// One run of vcatset with the dynamic linker telling which files it loads, into a folder of
// its own (LD_DEBUG_OUTPUT): the program's stderr stays its own.
TracedRun Traced(const QStringList &args, const QString &dataHome)
{
    QTemporaryDir traceDir;
    QProcessEnvironment env = HostRun::Environment(dataHome);
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), traceDir.filePath(QStringLiteral("ld")));
    TracedRun traced{HostRun::Start(args, env), {}};
    for (const QFileInfo &file : QDir(traceDir.path()).entryInfoList(QDir::Files)) {
        QFile trace(file.filePath());
        if (trace.open(QIODevice::ReadOnly))
            traced.trace += QString::fromUtf8(trace.readAll());
    }
    return traced;
}

} // namespace

void HeadlessLoadsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pgUrl = qEnvironmentVariable("VCAT_TEST_PG_URL");
}

// The populated demo ledger of the engine, made by a traced "vcatset init" that must load no
// window library either.
QString HeadlessLoadsTest::Ledger(const QString &engine)
{
    if (m_ledgers.contains(engine))
        return m_ledgers.value(engine);
    QString url;
    if (engine == QLatin1String("sqlite")) {
        url = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("ledger.sqlite"));
    } else {
        QUrl pg(m_pgUrl);
        pg.setPath(QStringLiteral("/vcat_loads_%1").arg(QCoreApplication::applicationPid()));
        url = pg.toString();
    }
    const TracedRun init = Traced({QStringLiteral("init"), QStringLiteral("--ledger"), url, QStringLiteral("--demo"),
                                   QStringLiteral("populated")},
                                  m_dir.path());
    const bool clean = init.run.exitCode == 0 && init.trace.contains(QStringLiteral("libQt6Core.so"))
                       && !init.trace.contains(kWidgets) && !init.trace.contains(kGui)
                       && !init.trace.contains(kPrintSupport);
    if (!clean)
        qWarning() << "init" << engine << init.run.exitCode << init.run.err;
    m_ledgers.insert(engine, clean ? url : QString());
    return m_ledgers.value(engine);
}

void HeadlessLoadsTest::loadsNoWindowLibrary_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("args"); // after --ledger URL; FILE stands for the output file
    QTest::addColumn<bool>("guiAllowed");
    for (const QString engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
        const QByteArray e = engine.toUtf8();
        QTest::newRow(e + "/list") << engine << QStringList{QStringLiteral("list")} << false;
        QTest::newRow(e + "/audit") << engine << QStringList{QStringLiteral("audit")} << false;
        QTest::newRow(e + "/audit --gaps") << engine << QStringList{QStringLiteral("audit"), QStringLiteral("--gaps")}
                                           << false;
        QTest::newRow(e + "/audit --csv") << engine
                                          << QStringList{QStringLiteral("audit"), QStringLiteral("--csv"), QStringLiteral("FILE")}
                                          << false;
        QTest::newRow(e + "/export --csv") << engine
                                           << QStringList{QStringLiteral("export"), QStringLiteral("--csv"), QStringLiteral("FILE")}
                                           << false;
        QTest::newRow(e + "/export --xlsx") << engine
                                            << QStringList{QStringLiteral("export"), QStringLiteral("--xlsx"), QStringLiteral("FILE")}
                                            << false;
        QTest::newRow(e + "/print --pdf") << engine
                                          << QStringList{QStringLiteral("print"), QStringLiteral("--pdf"), QStringLiteral("FILE")}
                                          << true;
    }
}

void HeadlessLoadsTest::loadsNoWindowLibrary()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, args);
    QFETCH(bool, guiAllowed);
    if (engine == QLatin1String("postgresql") && m_pgUrl.isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("VCAT_TEST_PG_URL is not set");
        QSKIP("VCAT_TEST_PG_URL is not set");
    }
    const QString url = Ledger(engine);
    QVERIFY2(!url.isEmpty(), "the traced init did not make a ledger without window libraries");

    const QString file = m_dir.filePath(QStringLiteral("output-%1").arg(++m_outputs));
    args.replaceInStrings(QRegularExpression(QStringLiteral("^FILE$")), file);
    args.insert(1, QStringLiteral("--ledger"));
    args.insert(2, url);
    const TracedRun traced = Traced(args, m_dir.path());

    // The command did its work: an audit may find something (4), the others end with 0.
    QVERIFY2(traced.run.exitCode == 0 || (args.first() == QLatin1String("audit") && traced.run.exitCode == 4),
             qPrintable(traced.run.err.join(QLatin1Char('\n'))));
    if (args.contains(file))
        QVERIFY(QFileInfo(file).size() > 0);
    // The trace is there: a run without it would prove nothing.
    QVERIFY(traced.trace.contains(QStringLiteral("libQt6Core.so")));
    QVERIFY2(!traced.trace.contains(kWidgets), "Qt Widgets was loaded");
    QVERIFY2(!traced.trace.contains(kPrintSupport), "Qt PrintSupport was loaded");
    if (!guiAllowed)
        QVERIFY2(!traced.trace.contains(kGui), "Qt Gui was loaded");
}

QTEST_GUILESS_MAIN(HeadlessLoadsTest)
#include "tst_headless_loads.moc"
