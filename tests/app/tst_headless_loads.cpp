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
    QString FreshUrl(const QString &engine);
    QString Ledger(const QString &engine);

    QTemporaryDir m_dir;
    QString m_pgUrl;
    QMap<QString, QString> m_ledgers;
    int m_outputs = 0;
    int m_ledgerCount = 0;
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

// A ledger URL of the engine that names nothing yet.
QString HeadlessLoadsTest::FreshUrl(const QString &engine)
{
    const QString name = QStringLiteral("ledger%1").arg(++m_ledgerCount);
    if (engine == QLatin1String("sqlite"))
        return QStringLiteral("sqlite:") + m_dir.filePath(name + QStringLiteral(".sqlite"));
    QUrl pg(m_pgUrl);
    pg.setPath(QStringLiteral("/vcat_loads_%1_%2").arg(QCoreApplication::applicationPid()).arg(name));
    return pg.toString();
}

// The populated demo ledger of the engine, made once.
QString HeadlessLoadsTest::Ledger(const QString &engine)
{
    if (m_ledgers.contains(engine))
        return m_ledgers.value(engine);
    const QString url = FreshUrl(engine);
    const HostRun init = HostRun::Start({QStringLiteral("init"), QStringLiteral("--ledger"), url,
                                         QStringLiteral("--demo"), QStringLiteral("populated")},
                                        HostRun::Environment(m_dir.path()));
    if (init.exitCode != 0)
        qWarning() << init.err;
    m_ledgers.insert(engine, init.exitCode == 0 ? url : QString());
    return m_ledgers.value(engine);
}

void HeadlessLoadsTest::loadsNoWindowLibrary_data()
{
    QTest::addColumn<QString>("engine");
    // after --ledger URL; FILE stands for the output file, LEDGER for the ledger's URL
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("guiAllowed");
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
        const QByteArray e = engine.toUtf8();
        QTest::newRow(e + "/init") << engine
                                   << QStringList{QStringLiteral("init"), QStringLiteral("--demo"), QStringLiteral("populated")}
                                   << false;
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
        QTest::newRow(e + "/history --csv") << engine
                                            << QStringList{QStringLiteral("history"), QStringLiteral("--csv"), QStringLiteral("FILE")}
                                            << false;
        QTest::newRow(e + "/history --verify") << engine
                                               << QStringList{QStringLiteral("history"), QStringLiteral("--verify")} << false;
        QTest::newRow(e + "/import") << engine
                                     << QStringList{QStringLiteral("import"), QStringLiteral("--from"), QStringLiteral("LEDGER")}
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
    // init makes a ledger of its own; the others read the populated one.
    const QString url = args.first() == QLatin1String("init") ? FreshUrl(engine) : Ledger(engine);
    QVERIFY(!url.isEmpty());

    const QString file = m_dir.filePath(QStringLiteral("output-%1").arg(++m_outputs));
    args.replaceInStrings(QRegularExpression(QStringLiteral("^FILE$")), file);
    args.replaceInStrings(QRegularExpression(QStringLiteral("^LEDGER$")), url);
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
