#pragma once

#include <QString>

#include <xlsxwriter.h>

namespace vcat {

// The Excel writer's functions, taken from its shared library the first time an export asks
// for them: most sessions never export, and the library with what it pulls in (a crypto
// library among them) would otherwise be mapped and relocated at every start.
struct XlsxFunctions {
    decltype(&::workbook_new) workbookNew = nullptr;
    decltype(&::workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&::workbook_add_format) addFormat = nullptr;
    decltype(&::format_set_bold) setBold = nullptr;
    decltype(&::worksheet_set_column) setColumn = nullptr;
    decltype(&::worksheet_write_string) writeString = nullptr;
    decltype(&::workbook_close) close = nullptr;
    decltype(&::lxw_strerror) errorText = nullptr;
};

// The functions, loaded once per process; null with why set when the library cannot be
// loaded or lacks one of them.
const XlsxFunctions *Xlsx(QString *why);

} // namespace vcat
