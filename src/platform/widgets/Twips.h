#pragma once

#include "TwipsPerInch.h"

#include <QRect>

class QWidget;

namespace vcat {

// Window layouts are given in twips (1440 per inch); these turn them into pixels by the
// logical DPI of the screen the reference widget is on (the primary screen without one).
int TwipsToPx(int twips, const QWidget *ref = nullptr);
int TwipsToPxX(int twips, const QWidget *ref = nullptr);
int TwipsToPxY(int twips, const QWidget *ref = nullptr);
int PxToTwips(int px, const QWidget *ref = nullptr);
int PxToTwipsX(int px, const QWidget *ref = nullptr);
int PxToTwipsY(int px, const QWidget *ref = nullptr);
QRect TwipsRect(int left, int top, int width, int height, const QWidget *ref = nullptr);

} // namespace vcat
