#pragma once

#include "VcatContractsExport.h"

#include <QString>

#include <memory>

namespace vcat {

// Message box styles as the host numbers them.
namespace MsgStyle {
inline constexpr int OkOnly = 0;
inline constexpr int Critical = 16;     // stop icon, OK
inline constexpr int Information = 64;  // information icon, OK
inline constexpr int YesNo = 4;
inline constexpr int DefaultButton2 = 256;
inline constexpr int YesNoDefaultNo = YesNo | DefaultButton2; // question without icon, No default
} // namespace MsgStyle

namespace MsgAnswer {
inline constexpr int Ok = 1;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace MsgAnswer

// Every message box of the component goes through this: text, style, title -> answer.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int Show(const QString &text, int style, const QString &title) = 0;
};

// The service in force. The product installs the QMessageBox one; tests install a recorder.
VCATCONTRACTS_EXPORT MessageService &Messages();
VCATCONTRACTS_EXPORT void SetMessageService(std::shared_ptr<MessageService> service);
// False while only the console fallback is in force.
VCATCONTRACTS_EXPORT bool HasMessageService();

// Shorthand for Messages().Show(...).
inline int MsgBox(const QString &text, int style, const QString &title)
{
    return Messages().Show(text, style, title);
}

} // namespace vcat
