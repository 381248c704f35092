/*
 * Maps the report printer's paper codes to Qt page sizes and back. The kPapers table pairs each
 * kept code with one Qt id. Any other Qt size round-trips as kFirstUnsavedPaperCode plus its id.
 */
#include "PaperCodes.h"

#include <array>
#include <utility>

namespace vcat {

namespace {

// Each code and each Qt id appears once here, so a lookup in either direction finds at most one
// pair.
constexpr std::array<std::pair<int, QPageSize::PageSizeId>, 13> kPapers{{
    {1, QPageSize::Letter},
    {5, QPageSize::Legal},
    {7, QPageSize::Executive},
    {8, QPageSize::A3},
    {9, QPageSize::A4},
    {11, QPageSize::A5},
    {12, QPageSize::JisB4},
    {13, QPageSize::JisB5},
    {20, QPageSize::Comm10E},
    {27, QPageSize::DLE},
    {28, QPageSize::C5E},
    {34, QPageSize::EnvelopeB5},
    {37, QPageSize::EnvelopeMonarch},
}};

} // namespace

QPageSize PageSizeForCode(int code)
{
    for (const auto &[known, id] : kPapers) {
        if (known == code)
            return QPageSize(id);
    }
    // A code above the table maps back to a Qt id, e.g. 1000 + A6's id gives A6. Custom is refused
    // and falls to A4, as do codes below 1000 and above the last Qt id.
    if (code >= kFirstUnsavedPaperCode && code - kFirstUnsavedPaperCode <= int(QPageSize::LastPageSize)) {
        const auto id = QPageSize::PageSizeId(code - kFirstUnsavedPaperCode);
        if (id != QPageSize::Custom)
            return QPageSize(id);
    }
    return QPageSize(QPageSize::A4);
}

int CodeForPageSize(const QPageSize &size)
{
    // An invalid size counts as Custom, which no pair holds, so it gives 1000 + Custom's id;
    // PageSizeForCode turns that code into A4.
    const QPageSize::PageSizeId id = size.isValid() ? size.id() : QPageSize::Custom;
    for (const auto &[code, known] : kPapers) {
        if (known == id)
            return code;
    }
    return kFirstUnsavedPaperCode + int(id);
}

} // namespace vcat
