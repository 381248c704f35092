/*
 * Converts between the saved page-settings list and a PageChoice, and turns a page-setup result
 * code into the list to save.
 */
#include "PageSettings.h"

#include "basVcat.h"

#include <cmath>

namespace vcat {

namespace {
constexpr qint32 kLandscapeCode = 65536;
constexpr qint32 kFirstUnsavedPaper = 1000;
} // namespace

PageChoice PageFromSettings(const QStringList &settings)
{
    PageChoice choice;
    choice.orientation = settings.value(1) == QLatin1String("True") ? 1 : 0;
    bool ok = false;
    // Text that does not parse, or that parses to an infinite value, gives paper 0.
    const double paper = settings.value(0).trimmed().toDouble(&ok);
    choice.paperSize = ok && std::isfinite(paper) ? paper : 0;
    return choice;
}

PageChoice LoadPageChoice()
{
    QStringList settings;
    basVcat::gLedger()->LoadPrintSettings(kPageSettingsKey, settings);
    return PageFromSettings(settings);
}

std::optional<QStringList> SettingsFromPageSetup(qint32 code)
{
    // The paper code is code % 65536: 65545 gives paper 9 landscape (65545/65536 rounds to 1), 9
    // gives paper 9 portrait, 131081 gives paper 9 portrait since it rounds to 2, and 1009 is not
    // saved.
    if (code < 0 || code % kLandscapeCode >= kFirstUnsavedPaper)
        return std::nullopt;
    const bool landscape = std::lround(double(code) / kLandscapeCode) == 1;
    return QStringList{QString::number(code % kLandscapeCode),
                       landscape ? QStringLiteral("True") : QStringLiteral("False")};
}

} // namespace vcat
