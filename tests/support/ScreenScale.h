#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>

namespace vcat::test {

// The scale a run was started for: 1, or what VCAT_TEST_SCALE says (the second run of a suite
// on an offscreen screen of 192 logical DPI, as a desktop set to 200 % without scaling).
inline int ExpectedScale()
{
    const int scale = qEnvironmentVariableIntValue("VCAT_TEST_SCALE");
    return scale > 0 ? scale : 1;
}

// Whether the screen really is at that scale: a run whose screen setting was lost proves
// nothing about the other scale.
inline bool ScreenAtExpectedScale()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && qFuzzyCompare(screen->logicalDotsPerInchY(), 96.0 * ExpectedScale());
}

} // namespace vcat::test
