/*
 * Sets the default locale and installs two translators on the application: Qt's catalogue from
 * disk and a small built-in table that fills its gaps. Properties on the application object record
 * what is already installed, so repeated calls add nothing twice.
 */
#include "platform/FrameworkTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstring>

namespace {

const QString kCatalogue = QStringLiteral("qtbase_zh_CN");

// Texts of Qt's file list (the type column) that came with the file-icon provider of Qt 6 and
// that the catalogue of this Qt does not carry yet.
class FileListTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    // No catalogue data is loaded into this object, so the base class would report it empty, and
    // installTranslator returns false for an empty translator.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        struct Text {
            const char* context;
            const char* source;
            const char16_t* chinese;
        };
        static constexpr Text kTexts[] = {
            {"QAbstractFileIconProvider", "Folder", u"文件夹"},
            {"QAbstractFileIconProvider", "File Folder", u"文件夹"},
            {"QAbstractFileIconProvider", "Drive", u"驱动器"},
            {"QAbstractFileIconProvider", "File", u"文件"},
            {"QAbstractFileIconProvider", "Shortcut", u"快捷方式"},
            {"QAbstractFileIconProvider", "Unknown", u"未知"},
        };
        if (!context || !sourceText) return {};
        for (const Text& text : kTexts)
            if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
                return QString::fromUtf16(text.chinese);
        // The null string tells Qt to go on to the next translator; an empty but non-null one
        // would end the search.
        return {};
    }
};

}  // namespace

QLocale ProgramLocale() { return QLocale(QLocale::Chinese, QLocale::China); }

QString FrameworkTranslationsPath() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool LoadFrameworkTranslations() {
    static const char* const kLoaded = "pellinvaleFrameworkTranslations";
    static const char* const kFileListTexts = "pellinvaleFileListTexts";
    QLocale::setDefault(ProgramLocale());
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    if (!app->property(kFileListTexts).toBool()) {
        // Qt asks the translator installed last first, so the catalogue installed below takes
        // precedence and this table answers only what it leaves open.
        QCoreApplication::installTranslator(new FileListTexts(app));
        app->setProperty(kFileListTexts, true);
    }
    // Tracked apart from the table's flag: after a failed load, a later call tries the catalogue
    // again without installing a second table.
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
