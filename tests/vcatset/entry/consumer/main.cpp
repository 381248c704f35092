// Loads the installed plugin, creates clsVcatSet and calls RefDirect with the fresh services
// the component makes itself: they are unset, so the call is refused like any refusal. Then
// asks the plugin's voucher check about a voucher that breaks its category's rule and one that
// keeps it, as a voucher entry would before storing them.
#include "DataError.h"
#include "MessageService.h"
#include "VcatSetPlugin.h"
#include "VcatVoucherCheck.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPluginLoader>

#include <cstdio>

namespace {

class PrintedMessages final : public vcat::MessageService {
public:
    int Show(const QString &text, int style, const QString &title) override
    {
        std::printf("message [%s] %d %s\n", qPrintable(title), style, qPrintable(text));
        return vcat::MsgAnswer::Ok;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    vcat::SetMessageService(std::make_shared<PrintedMessages>());
    QPluginLoader loader(QStringLiteral(PLUGIN_FILE));
    const QJsonObject own = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    std::printf("description: %s\n", qPrintable(own.value(QStringLiteral("Description")).toString()));
    auto *factory = qobject_cast<vcat::VcatSetFactory *>(loader.instance());
    if (!factory) {
        std::printf("not loaded: %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    std::unique_ptr<QObject> object(factory->CreateVcatSet());
    auto *component = qobject_cast<vcat::_clsVcatSet *>(object.get());
    std::printf("class: %s\n", object->metaObject()->className());
    try {
        component->RefDirect();
        std::printf("returned\n");
    } catch (const vcat::DataError &e) {
        std::printf("DataError %d\n", e.Number());
    }
    auto *check = qobject_cast<vcat::VcatVoucherCheck *>(loader.instance());
    if (!check) {
        std::printf("no voucher check\n");
        return 1;
    }
    const vcat::CategoryRule rule{QStringLiteral("收"), QStringLiteral("收款凭证"), 1,
                                  {QStringLiteral("1001"), QStringLiteral("1002")}};
    for (const QString &debit : {QStringLiteral("6602"), QStringLiteral("100201")}) {
        const vcat::VoucherVerdict verdict =
            check->CheckVoucher(rule, {{debit, 10, 0}, {QStringLiteral("6001"), 0, 10}});
        QStringList lines;
        for (int i : verdict.lines)
            lines << QString::number(i);
        std::printf("check %s: %s [%s]\n", qPrintable(debit), verdict.holds ? "holds" : qPrintable(verdict.refusal),
                    qPrintable(lines.join(QLatin1Char(','))));
    }
    return 0;
}
