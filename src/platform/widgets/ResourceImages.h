#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace vcat {

// The component's bitmaps by resource number (":/vcat/bitmaps/<n>.png") and its icons by name
// (":/vcat/icons/<name>.png"). A missing file gives an empty pixmap or icon, never a failure.
QPixmap ResourceBitmap(int number);
QIcon ResourceBitmapIcon(int number);
QIcon ResourceIcon(const QString &name);

} // namespace vcat
