#pragma once

#include <QString>

namespace vcat::data {

// What a refusal for want of a privilege tells the user: "没有权限：不能写入数据表 gl_accvouch",
// from the statement's verb and the object the server names (in English or Chinese); as much
// of it as is known, else a plain "没有权限：服务器拒绝了这项操作".
QString PermissionText(const QString &serverText, const QString &statement);

} // namespace vcat::data
