#include "platform/FrameworkTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

namespace {
const QString kCatalogue = QStringLiteral("qtbase_zh_CN");
}

QString FrameworkTranslationsPath() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool LoadFrameworkTranslations() {
    static const char* const kLoaded = "pellinvaleFrameworkTranslations";
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    if (app->property(kLoaded).toBool()) return true;
    auto* translator = new QTranslator(app);
    if (!translator->load(kCatalogue, FrameworkTranslationsPath()) ||
        !QCoreApplication::installTranslator(translator)) {
        std::fprintf(stderr, "%s.qm not found in %s: the framework's dialogs stay in English\n",
                     qUtf8Printable(kCatalogue), qUtf8Printable(FrameworkTranslationsPath()));
        delete translator;
        return false;
    }
    app->setProperty(kLoaded, true);
    return true;
}
