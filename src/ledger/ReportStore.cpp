#include "ReportStore.h"

#include "AsciiText.h"
#include "Identifier.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace vcat::ledger {

namespace {
constexpr int kMaxPrefixLength = 40;
constexpr quint32 kNameSpace = 100000000; // eight digits after the prefix
} // namespace

ReportStore::ReportStore(const QString &directory, const QString &operatorName)
    : m_path(QDir(directory.isEmpty() ? DefaultDirectory() : directory)
                 .filePath(FileNameFor(operatorName) + QStringLiteral(".db"))),
      // Several programs of one operator share the file: start each at its own place.
      m_next(QRandomGenerator::global()->bounded(kNameSpace))
{
}

QString ReportStore::DefaultDirectory()
{
    const QString fromEnv = qEnvironmentVariable("VCAT_REPORT_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("reports"));
}

QString ReportStore::FileNameFor(const QString &operatorName)
{
    const QString encodedMark = QStringLiteral("op-");
    // A plain name that looks like an encoded one is encoded too, so no two operators meet.
    if (ascii::IsWord(operatorName, 1, 40, u"-") && !operatorName.startsWith(encodedMark))
        return operatorName;
    return encodedMark + QString::fromLatin1(operatorName.toUtf8().toHex());
}

std::shared_ptr<data::SqlDatabase> ReportStore::Database()
{
    if (!m_db) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        m_db = data::SqlDatabase::OpenOrCreate(m_path);
    }
    return m_db;
}

QString ReportStore::TempTableName(const QString &prefix)
{
    if (!data::IsIdentifier(prefix) || prefix.size() > kMaxPrefixLength)
        throw DataError(DataErrorNumber::Other, QStringLiteral("临时表前缀不合规: %1").arg(prefix));
    auto db = Database();
    for (;;) {
        const QString name = prefix + QStringLiteral("%1").arg(m_next, 8, 10, QLatin1Char('0'));
        m_next = (m_next + 1) % kNameSpace;
        if (!db->HasTable(name))
            return name;
    }
}

} // namespace vcat::ledger
