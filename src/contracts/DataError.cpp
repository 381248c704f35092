/*
 * Builds data-access errors and their text. The constructor sets the std::runtime_error message to
 * "number description". It flattens the statement and the engine text to one line of limited
 * length, which keeps log lines single. DataErrorText maps the known numbers to Chinese
 * descriptions, and DataErrorDetail joins all of an error's fields for logs and --verbose.
 */
#include "DataError.h"

#include "AsciiText.h"

namespace vcat {

namespace {

// Statements reach the log on one line and cut: a long one is recognised by its start.
constexpr int kStatementLimit = 400;

// White space is collapsed and the ends are trimmed, so "SELECT *\n  FROM t\n" becomes "SELECT *
// FROM t". Text longer than limit keeps its first limit characters plus an ellipsis, at most limit
// + 1 in all.
QString OneLine(const QString &text, int limit)
{
    QString line = ascii::CollapsedSpace(text).trimmed();
    if (line.size() > limit)
        line = line.left(limit) + QStringLiteral("…");
    return line;
}

} // namespace

DataError::DataError(int number, const QString &description)
    : DataError(number, description, {}, {}, {})
{
}

// what() gives, for example, "3022 记录重复". The operation is stored as given; only the statement and
// the engine text are flattened and cut.
DataError::DataError(int number, const QString &description, const QString &operation, const QString &statement,
                     const QString &engineText)
    : std::runtime_error(QStringLiteral("%1 %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(description), m_operation(operation),
      m_statement(OneLine(statement, kStatementLimit)), m_engineText(OneLine(engineText, kStatementLimit))
{
}

QString DataErrorText(int number)
{
    namespace N = DataErrorNumber;
    // Numbers not listed, Other (3000) among them, get the generic description.
    switch (number) {
    case N::UpdateWithoutEdit:
        return QStringLiteral("没有先添加或编辑记录就保存");
    case N::NoCurrentRecord:
        return QStringLiteral("没有当前记录");
    case N::DuplicateKey:
        return QStringLiteral("记录重复");
    case N::ReadOnly:
        return QStringLiteral("数据库或对象为只读，不能修改");
    case N::NoPermission:
        return QStringLiteral("没有权限");
    case N::Corrupt:
        return QStringLiteral("数据库文件已损坏");
    case N::NotFound:
        return QStringLiteral("找不到数据表或查询");
    case N::ConnectionLost:
        return QStringLiteral("数据库连接已断开");
    case N::RelatedRecords:
        return QStringLiteral("存在关联记录，不能删除");
    case N::Locked:
        return QStringLiteral("数据被其他用户锁定");
    default:
        return QStringLiteral("数据库操作失败");
    }
}

// Empty parts are left out; DataError(3021, d) gives just "3021 d".
QString DataErrorDetail(const DataError &error)
{
    QString line = QStringLiteral("%1 %2").arg(error.Number()).arg(error.Description());
    if (!error.Operation().isEmpty())
        line += QStringLiteral(" | operation: ") + error.Operation();
    if (!error.Statement().isEmpty())
        line += QStringLiteral(" | statement: ") + error.Statement();
    if (!error.EngineText().isEmpty())
        line += QStringLiteral(" | engine: ") + error.EngineText();
    return line;
}

} // namespace vcat
