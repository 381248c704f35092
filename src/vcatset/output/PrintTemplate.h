#pragma once

#include "Notices.h"

#include <QString>

namespace vcat {

struct TemplateNames {
    QString head;
    QString tail;
};

// The printex row of the general ledger for a report code: ititleres 1 names "printdef" for
// both; otherwise cResPathHead and cResPathtail, Null as empty. A name that is not a plain
// file name (a path separator, "..") counts as no template. Without a row both are empty and
// notices hears "没找到<code>的模板".
TemplateNames GetPrintTemplate(const QString &code, const NoticeSink &notices = MessageBoxNotices());

// A template name is a plain file name of the component's folder.
bool IsPlainTemplateName(const QString &name);
// folder, one separator, name, ".rep". Either separator at the end of folder counts.
QString TemplatePath(const QString &folder, const QString &name);

// The title of the component's messages that name no title of their own.
QString DefaultMessageTitle();

} // namespace vcat
