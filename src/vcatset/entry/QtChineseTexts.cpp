#include "QtChineseTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vcat {

void LoadQtChineseTexts()
{
    auto *app = QCoreApplication::instance();
    if (!app || app->property("vcatChineseTexts").toBool())
        return;
    auto *translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        app->setProperty("vcatChineseTexts", true);
    } else {
        delete translator;
    }
}

} // namespace vcat
