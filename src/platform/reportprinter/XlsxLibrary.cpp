/*
 * Loads the xlsxwriter shared library on the first call and resolves the functions an export needs
 * into one process-wide XlsxFunctions, under a mutex. Symbols are resolved into a local copy that
 * is published only when every one was found. After a failure the static therefore stays empty,
 * and the next call tries again.
 */
#include "XlsxLibrary.h"

#include <QLibrary>
#include <QMutex>

namespace vcat {

namespace {

// Casts the untyped symbol address to F's pointer type; false when the symbol is absent.
template <typename F>
bool Resolve(QLibrary &library, const char *name, F &into)
{
    into = reinterpret_cast<F>(library.resolve(name));
    return into != nullptr;
}

} // namespace

const XlsxFunctions *Xlsx(QString *why)
{
    static QMutex guard;
    static XlsxFunctions functions;
    const QMutexLocker lock(&guard);
    // errorText is resolved last and is copied in with the whole struct, so a non-null value means
    // every pointer is set.
    if (functions.errorText) // set last, with all the others
        return &functions;
    // Kept loaded for the rest of the process: the functions are handed out.
    static QLibrary library(QStringLiteral(VCAT_XLSXWRITER_SONAME));
    XlsxFunctions found;
    // The && chain stops at the first failure, whether in load or in any symbol.
    const bool complete = library.load() && Resolve(library, "workbook_new", found.workbookNew)
                          && Resolve(library, "workbook_add_worksheet", found.addWorksheet)
                          && Resolve(library, "workbook_add_format", found.addFormat)
                          && Resolve(library, "format_set_bold", found.setBold)
                          && Resolve(library, "worksheet_set_column", found.setColumn)
                          && Resolve(library, "worksheet_write_string", found.writeString)
                          && Resolve(library, "workbook_close", found.close)
                          && Resolve(library, "lxw_strerror", found.errorText);
    // Only this path writes through why, so why must be non-null when the load can fail.
    if (!complete) {
        *why = QStringLiteral("无法加载 Excel 组件 %1（%2）")
                   .arg(QStringLiteral(VCAT_XLSXWRITER_SONAME), library.errorString());
        return nullptr;
    }
    functions = found;
    return &functions;
}

} // namespace vcat
