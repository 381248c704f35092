#pragma once

#include <QPageSize>

namespace vcat {

// The report printer's paper size codes (docs/report-templates.md lists them): 1 Letter,
// 5 Legal, 7 Executive, 8 A3, 9 A4, 11 A5, 12 B4 (JIS), 13 B5 (JIS), 20 envelope #10,
// 27 envelope DL, 28 envelope C5, 34 envelope B5, 37 envelope Monarch. A paper outside this
// table is 1000 + Qt's page size id, a code that the page settings never keep.
constexpr int kFirstUnsavedPaperCode = 1000;
constexpr int kA4PaperCode = 9;

// The page size of a code; A4 for 0 and for any code the table does not hold.
QPageSize PageSizeForCode(int code);
// The code of a page size (matched by its id).
int CodeForPageSize(const QPageSize &size);

} // namespace vcat
