#include "MessageService.h"

#include <cstdio>

namespace vcat {
namespace {

// Used only until the component or a test installs a real service: it cannot ask anybody,
// so it prints the message and gives the default answer (No where No is the default).
class ConsoleMessages final : public MessageService {
public:
    int Show(const QString &text, int style, const QString &title) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(text));
        if ((style & 7) == MsgStyle::YesNo)
            return MsgAnswer::No;
        return MsgAnswer::Ok;
    }
};

std::shared_ptr<MessageService> &Current()
{
    static std::shared_ptr<MessageService> service = std::make_shared<ConsoleMessages>();
    return service;
}

bool &Installed()
{
    static bool installed = false;
    return installed;
}

} // namespace

MessageService &Messages() { return *Current(); }

void SetMessageService(std::shared_ptr<MessageService> service)
{
    Installed() = service != nullptr;
    Current() = service ? std::move(service) : std::make_shared<ConsoleMessages>();
}

bool HasMessageService() { return Installed(); }

} // namespace vcat
