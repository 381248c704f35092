/*
 * Converts between twips and pixels by the logical DPI of the reference widget's screen, then of
 * the primary screen, then 96. Results are rounded to nearest with lround. The unsuffixed
 * TwipsToPx and PxToTwips use the horizontal DPI. TwipsRect converts each part separately: left
 * and width by horizontal DPI, top and height by vertical DPI.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace vcat {

namespace {

QScreen *ScreenOf(const QWidget *ref)
{
    if (ref && ref->screen())
        return ref->screen();
    return QGuiApplication::primaryScreen();
}

// Offscreen and headless platforms may report no screen; 96 is the usual logical DPI.
double DpiX(const QWidget *ref)
{
    const QScreen *s = ScreenOf(ref);
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    // A screen reporting zero or less is also treated as 96.
    return dpi > 0 ? dpi : 96.0;
}

double DpiY(const QWidget *ref)
{
    const QScreen *s = ScreenOf(ref);
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

int ToPx(int twips, double dpi)
{
    // 1440 twips at 96 DPI is 96 px; 100 twips gives 6.67, rounded to 7.
    return static_cast<int>(std::lround(twips * dpi / TwipsPerInch));
}

int ToTwips(int px, double dpi)
{
    // dpi is never zero here, as DpiX and DpiY replace any non-positive value.
    return static_cast<int>(std::lround(px * TwipsPerInch / dpi));
}

} // namespace

int TwipsToPx(int twips, const QWidget *ref) { return TwipsToPxX(twips, ref); }
int TwipsToPxX(int twips, const QWidget *ref) { return ToPx(twips, DpiX(ref)); }
int TwipsToPxY(int twips, const QWidget *ref) { return ToPx(twips, DpiY(ref)); }

int PxToTwips(int px, const QWidget *ref) { return PxToTwipsX(px, ref); }
int PxToTwipsX(int px, const QWidget *ref) { return ToTwips(px, DpiX(ref)); }
int PxToTwipsY(int px, const QWidget *ref) { return ToTwips(px, DpiY(ref)); }

QRect TwipsRect(int left, int top, int width, int height, const QWidget *ref)
{
    return QRect(TwipsToPxX(left, ref), TwipsToPxY(top, ref),
                 TwipsToPxX(width, ref), TwipsToPxY(height, ref));
}

} // namespace vcat
