/*
 * Turns constant tables of text ids into the captions and category lists of the preset schemes.
 * SchemeEntries maps schemes 0 to 3 to their tables and any other number to an empty span.
 * PresetCaption joins the loaded names with blanks or falls back to text 19, and PresetCategories
 * builds one category per entry with numbers counted from 1.
 */
#include "PresetSchemes.h"

#include "Texts.h"

#include <QStringList>

#include <array>
#include <span>

namespace vcat {
namespace {

// A category of a scheme by text ids; fixedSign stands instead of signText where given.
struct Entry {
    qint16 signText;
    // When set, this literal is the sign and signText is ignored.
    const char *fixedSign;
    qint16 nameText;
};

constexpr std::array<Entry, 1> kScheme0{{{4, nullptr, 3}}};
constexpr std::array<Entry, 3> kScheme1{{{8, nullptr, 5}, {9, nullptr, 6}, {10, nullptr, 7}}};
constexpr std::array<Entry, 3> kScheme2{{{13, nullptr, 11}, {14, nullptr, 12}, {10, nullptr, 7}}};
// The four cash and bank categories carry fixed number signs; transfer comes last.
constexpr std::array<Entry, 5> kScheme3{{{0, "01", 15},
                                         {0, "02", 16},
                                         {0, "03", 17},
                                         {0, "04", 18},
                                         {10, nullptr, 7}}};

constexpr qint16 kUserDefinedText = 19;

// Scheme 4, the user-defined one, and any out-of-range number give no entries.
std::span<const Entry> SchemeEntries(int scheme)
{
    switch (scheme) {
    case 0: return kScheme0;
    case 1: return kScheme1;
    case 2: return kScheme2;
    case 3: return kScheme3;
    default: return {};
    }
}

} // namespace

QString PresetCaption(int scheme)
{
    const auto entries = SchemeEntries(scheme);
    if (entries.empty())
        return LoadText(kUserDefinedText);
    QStringList names;
    for (const Entry &e : entries)
        names.append(LoadText(e.nameText));
    return names.join(QLatin1Char(' '));
}

QList<PresetCategory> PresetCategories(int scheme)
{
    QList<PresetCategory> categories;
    // Numbers run from 1 in table order: kScheme3 gives 01 to 04 at 1 to 4, and transfer at 5.
    qint32 seq = 0;
    for (const Entry &e : SchemeEntries(scheme)) {
        PresetCategory c;
        c.sign = e.fixedSign ? QString::fromLatin1(e.fixedSign) : LoadText(e.signText);
        c.seq = ++seq;
        c.name = LoadText(e.nameText);
        categories.append(c);
    }
    return categories;
}

} // namespace vcat
