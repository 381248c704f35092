/*
 * Turns an errno value into the short Chinese phrase that messages place after their colon; EACCES
 * and EPERM share one phrase.
 */
#include "SystemReason.h"

#include <cerrno>
#include <cstring>

namespace vcat {

QString SystemReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一段不是文件夹");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("文件系统只读");
    case ENOSPC:
        return QStringLiteral("磁盘已满");
    case EDQUOT:
        return QStringLiteral("超出磁盘配额");
    case EFBIG:
        return QStringLiteral("文件太大");
    case EISDIR:
        return QStringLiteral("这是一个文件夹");
    case ELOOP:
        return QStringLiteral("符号链接层数过多");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case ENXIO:
        return QStringLiteral("没有程序在读这个管道或设备");
    case EPIPE:
        return QStringLiteral("读取的一方已关闭");
    case EIO:
        return QStringLiteral("输入输出错误");
    case EXDEV:
        return QStringLiteral("不能跨文件系统改名");
    default:
        // Any other number shows itself and the system's text, decoded from the local 8-bit
        // encoding, so nothing is lost.
        return QStringLiteral("系统错误 %1（%2）").arg(errorNumber).arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

} // namespace vcat
