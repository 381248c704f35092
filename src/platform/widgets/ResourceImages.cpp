/*
 * Looks images up by Qt resource path, checking that each file exists first, so a missing one
 * gives a null pixmap or an empty icon.
 */
#include "ResourceImages.h"

#include <QFile>

namespace vcat {

QPixmap ResourceBitmap(int number)
{
    const QString path = QStringLiteral(":/vcat/bitmaps/%1.png").arg(number);
    return QFile::exists(path) ? QPixmap(path) : QPixmap();
}

QIcon ResourceBitmapIcon(int number)
{
    const QPixmap pixmap = ResourceBitmap(number);
    // Built from ResourceBitmap, so a bitmap and its icon share one number.
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

QIcon ResourceIcon(const QString &name)
{
    const QString path = QStringLiteral(":/vcat/icons/%1.png").arg(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

} // namespace vcat
