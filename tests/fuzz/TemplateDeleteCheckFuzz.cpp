// The own-template delete check on arbitrary paths, as the settings file may hold them: taken
// alone and below the data folder. Whatever the path, an allowed delete must name a regular
// file directly in the data folder that is no system template; nothing outside is ever allowed.
// The check only looks: no file is removed.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "library/TemplateEntries.h"

namespace {

// A data folder with own templates, a system template's name, a subfolder and a link that leads
// out, beside a folder outside it.
struct Folders {
    Folders() {
        data = dir.path() + "/Tarvello";
        QDir().mkpath(data + "/sub");
        QDir().mkpath(dir.path() + "/outside");
        for (const char* name : {"/mine.xml", "/Mine2.OML", "/Tarvello9.xml", "/sub/deep.xml", "/notes.txt"})
            Touch(data + name);
        Touch(dir.path() + "/outside/other.xml");
        QFile::link(dir.path() + "/outside/other.xml", data + "/link.xml");
        canonicalData = QFileInfo(data).canonicalFilePath();
    }
    static void Touch(const QString& path) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write("<x/>");
    }
    QTemporaryDir dir;
    QString data;
    QString canonicalData;
    const QStringList catalog{QStringLiteral("Tarvello9.xml")};
};

void CheckOne(const Folders& f, const QString& path) {
    if (!MayDeleteTemplateFile(path, f.data, f.catalog)) return;
    const QFileInfo file(path);
    if (file.isSymLink() || !file.isFile()) __builtin_trap();
    if (QFileInfo(file.canonicalPath()).canonicalFilePath() != f.canonicalData) __builtin_trap();
    if (!file.canonicalFilePath().startsWith(f.canonicalData + "/")) __builtin_trap();
    if (f.catalog.contains(file.fileName(), Qt::CaseInsensitive)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folders folders;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CheckOne(folders, text);
    CheckOne(folders, folders.data + "/" + text);
    (void)TemplateEntryName(text);
    (void)RecentEntryName(text);
    QStringList list(12, folders.data + "/mine.xml");
    list.append(folders.data + "/" + text);
    const TemplateDeleteAction action = CheckTemplateDelete(list, 12, folders.data, folders.catalog);
    if (action == TemplateDeleteAction::Nothing) __builtin_trap();
    if (CheckTemplateDelete(list, 0, folders.data, folders.catalog) != TemplateDeleteAction::Nothing)
        __builtin_trap();
    return 0;
}
