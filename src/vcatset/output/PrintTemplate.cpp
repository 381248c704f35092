/*
 * Finds the head and tail report templates for a report code in the ledger's printex table and
 * builds their file paths, turning any name that is not a plain file name into an empty one.
 */
#include "PrintTemplate.h"

#include "MessageService.h"
#include "basVcat.h"

namespace vcat {

namespace {

// A Null field and a name failing IsPlainTemplateName both become empty, and TemplatePath then
// gives folder/.rep.
QString NameOrEmpty(const QVariant &value)
{
    const QString name = value.isNull() ? QString() : value.toString();
    return IsPlainTemplateName(name) ? name : QString();
}

} // namespace

QString DefaultMessageTitle() { return QStringLiteral("凭证类别设置"); }

bool IsPlainTemplateName(const QString &name)
{
    // Substring tests: either slash, any "..", even inside a name like a..b, and an embedded NUL
    // character all reject the name.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."))
           && !name.contains(QChar(0));
}

QString TemplatePath(const QString &folder, const QString &name)
{
    const bool endsWithSeparator = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
    // Only the last character of folder is checked: tpl with head gives tpl/head.rep, and tpl/
    // gives the same.
    return (endsWithSeparator ? folder : folder + QLatin1Char('/')) + name + QStringLiteral(".rep");
}

TemplateNames GetPrintTemplate(const QString &code, const NoticeSink &notices)
{
    TemplateNames names;
    auto rs = basVcat::gLedger()->LedgerDatabase()->OpenRecordset(QStringLiteral("printex"), dbOpenDynaset);
    // The general-ledger row with this table code is searched for; the first match decides.
    rs->FindFirst(QStringLiteral("cSystemName=? and cTableCode=?"), {QStringLiteral("GL"), code});
    if (rs->NoMatch()) {
        notices(QStringLiteral("没找到") + code + QStringLiteral("的模板"), MsgStyle::OkOnly, DefaultMessageTitle());
    } else {
        // ititleres 1 sets printdef for both names without reading the two stored name fields.
        if (rs->Fields(QStringLiteral("ititleres")).Value.toLongLong() == 1) {
            names.head = names.tail = QStringLiteral("printdef");
        } else {
            names.head = NameOrEmpty(rs->Fields(QStringLiteral("cResPathHead")).Value);
            names.tail = NameOrEmpty(rs->Fields(QStringLiteral("cResPathtail")).Value);
        }
    }
    rs->Close();
    return names;
}

} // namespace vcat
