/*
 * Turns a server's permission refusal into a Chinese message for the user. PermissionText looks
 * for the object's kind and name in the server text, first with an English pattern and then with a
 * Chinese one. ObjectKind maps the kind to a Chinese noun, and Verb takes the verb from the
 * statement's first word. With no known kind, the generic refusal is returned; with no known verb,
 * only the object is named.
 */
#include "PermissionText.h"

#include "DataError.h"

#include <QRegularExpression>

namespace vcat::data {

namespace {

QString ObjectKind(const QString &kind)
{
    if (kind == u"table" || kind == u"relation" || kind == u"表")
        return QStringLiteral("数据表");
    if (kind == u"view" || kind == u"视图")
        return QStringLiteral("视图");
    if (kind == u"sequence" || kind == u"序列")
        return QStringLiteral("序列");
    if (kind == u"schema" || kind == u"模式")
        return QStringLiteral("模式");
    if (kind == u"function" || kind == u"函数")
        return QStringLiteral("函数");
    if (kind == u"database" || kind == u"数据库")
        return QStringLiteral("数据库");
    return {};
}

QString Verb(const QString &statement)
{
    static const QRegularExpression first(QStringLiteral("^\\s*(\\w+)"));
    // An empty or wordless statement gives an empty word and so no verb. A select with a FOR
    // UPDATE, FOR NO KEY UPDATE, FOR SHARE or FOR KEY SHARE clause counts as locking rather than
    // reading.
    const QString word = first.match(statement).captured(1).toLower();
    // A row lock needs more than the right to read.
    static const QRegularExpression locking(QStringLiteral("\\bfor\\s+(no\\s+key\\s+update|key\\s+share|update|share)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (word == u"select")
        return locking.match(statement).hasMatch() ? QStringLiteral("锁定") : QStringLiteral("读取");
    if (word == u"insert")
        return QStringLiteral("写入");
    if (word == u"update")
        return QStringLiteral("修改");
    if (word == u"delete" || word == u"truncate")
        return QStringLiteral("删除");
    return {};
}

} // namespace

QString PermissionText(const QString &serverText, const QString &statement)
{
    // Only a plain name is repeated: the text is the server's, the line is the user's.
    static const QRegularExpression english(QStringLiteral("permission denied for (\\w+) ([A-Za-z0-9_.]{1,63})(?=\\s|$)"));
    static const QRegularExpression chinese(QStringLiteral("对(\\S+?) ([A-Za-z0-9_.]{1,63}) 权限不够"));
    QRegularExpressionMatch m = english.match(serverText);
    if (!m.hasMatch())
        m = chinese.match(serverText);
    const QString kind = m.hasMatch() ? ObjectKind(m.captured(1)) : QString();
    const QString head = DataErrorText(DataErrorNumber::NoPermission) + QStringLiteral("：");
    if (kind.isEmpty())
        return head + QStringLiteral("服务器拒绝了这项操作");
    const QString verb = Verb(statement);
    // For example, "permission denied for table gl_accvouch" with "insert into gl_accvouch ..."
    // gives the head plus 不能写入数据表 gl_accvouch.
    const QString object = kind + QLatin1Char(' ') + m.captured(2);
    return head + (verb.isEmpty() ? object : QStringLiteral("不能%1%2").arg(verb, object));
}

} // namespace vcat::data
