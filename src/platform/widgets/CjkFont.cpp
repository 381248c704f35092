/*
 * Builds a QFont whose family list tries SimSun under its Latin and Chinese names, then Noto Sans
 * CJK SC, then WenQuanYi.
 */
#include "CjkFont.h"

#include <QStringList>

namespace vcat {

QFont CjkFont(int pointSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace vcat
