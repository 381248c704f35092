#include "PackageTest.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs a command to its end; gives its stdout, or a null array when it failed.
QByteArray Run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    // Only a bound for a hung build, not a measure of anything.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning() << program << args << "failed";
        return {};
    }
    const QByteArray out = process.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

} // namespace

// cmake --install, then a host outside this tree finds the package, loads the plugin and
// calls the component through its interfaces.
void PackageTest::installedPackageServesAnotherHost()
{
    QTemporaryDir prefix;
    QTemporaryDir consumerBuild;
    const QString cmake = QStringLiteral(VCAT_CMAKE_COMMAND);

    // What a host runs with, and what it builds with.
    for (const QString &component : {QStringLiteral("VcatSet"), QStringLiteral("VcatSetDev")}) {
        QVERIFY(!Run(cmake, {QStringLiteral("--install"), QStringLiteral(VCAT_BUILD_DIR), QStringLiteral("--prefix"),
                             prefix.path(), QStringLiteral("--component"), component})
                     .isNull());
    }
    QVERIFY(!Run(cmake, {QStringLiteral("-S"), QStringLiteral(VCAT_CONSUMER_DIR), QStringLiteral("-B"),
                         consumerBuild.path(), QStringLiteral("-DCMAKE_PREFIX_PATH=") + prefix.path()})
                 .isNull());
    QVERIFY(!Run(cmake, {QStringLiteral("--build"), consumerBuild.path()}).isNull());

    const QString out = QString::fromUtf8(Run(consumerBuild.filePath(QStringLiteral("consumer")), {}));
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6);
    QVERIFY(lines[0].startsWith(QStringLiteral("description: 凭证类别设置")));
    QCOMPARE(lines[1], QStringLiteral("class: vcat::clsVcatSet"));
    // Fresh services that nobody handed over: refused with the stop icon, no failure.
    QCOMPARE(lines[2], QStringLiteral("message [网络信息] 16 您没有执行[凭证类别]功能的权限！"));
    QCOMPARE(lines[3], QStringLiteral("returned"));
    // The voucher check from the installed headers and plugin: the debit line misses the rule.
    QCOMPARE(lines[4], QStringLiteral("check 6602: 收款凭证（收）：借方必有 1001、1002，本凭证借方没有这些科目 [0]"));
    QCOMPARE(lines[5], QStringLiteral("check 100201: holds []"));
}
