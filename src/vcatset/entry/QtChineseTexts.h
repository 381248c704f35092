#pragma once

namespace vcat {

// Loads Qt's own zh_CN texts (是/否, 确定, 取消 on standard buttons and dialogs) into the
// running application, once. Does nothing before a QCoreApplication exists.
void LoadQtChineseTexts();

} // namespace vcat
