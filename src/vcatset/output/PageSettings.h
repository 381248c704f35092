#pragma once

#include <QStringList>

#include <optional>

namespace vcat {

// The page settings saved under "GLVcat": element 0 the paper code as decimal text, element 1
// "True" for landscape, "False" for portrait.
inline const QString kPageSettingsKey = QStringLiteral("GLVcat");

struct PageChoice {
    qint16 orientation = 0; // 0 portrait, 1 landscape
    double paperSize = 0;
};

// Element 1 "True" is landscape; "False", a missing element or any other text portrait.
// Element 0 read as a decimal number, 0 when it holds none.
PageChoice PageFromSettings(const QStringList &settings);
// gLedger's saved settings for the key, read as PageFromSettings does.
PageChoice LoadPageChoice();

// What a page-setup result saves: nothing for a cancel (any negative code) or a paper code of
// 1000 or more; else the paper code and "True" exactly when the result divided by 65536
// rounds to 1.
std::optional<QStringList> SettingsFromPageSetup(qint32 code);

} // namespace vcat
