#include "QtChineseTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vcat {

void LoadQtChineseTexts()
{
    auto *app = QCoreApplication::instance();
    if (!app || app->property("vcatChineseTexts").toBool())
        return;
    // Qt's own texts in Chinese: the translator for its words, the default locale for what it
    // takes from the system (the file types its file dialog lists come from the MIME database).
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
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
