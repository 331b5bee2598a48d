/*
 * Holds the rules for lists of template and recent files: display names, tree height, paging of
 * the own entries and the decision whether an entry's file may be deleted. Own entries follow the
 * system ones in a single list, so page starts are list indexes counted from kSystemTemplateCount.
 * The paging functions bring any start they are given to a real page start before using it.
 * Nothing is deleted here; the caller gets only a verdict.
 */
#include "library/TemplateEntries.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/CAppData.h"

namespace {

QString LastPathPart(const QString& path) {
    // Either separator counts, whichever comes last. With neither, cut is -1 and the whole string
    // is returned.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

int FirstOwn() { return kSystemTemplateCount; }

// The start of the last page that holds entries (the first own entry when there are none).
int LastPageStart(qsizetype listLength) {
    if (listLength <= FirstOwn()) return FirstOwn();
    // The -1 keeps an exactly full page from opening an empty one after it: with
    // kOwnTemplatesPerPage own entries the division gives 0, with one more it gives 1.
    return FirstOwn() + int((listLength - 1 - FirstOwn()) / kOwnTemplatesPerPage) * kOwnTemplatesPerPage;
}

int NormalisedStart(int pageStart, qsizetype listLength) {
    int start = std::max(pageStart, FirstOwn());
    // Integer division rounds a start in mid-page down to the beginning of its page.
    start = FirstOwn() + (start - FirstOwn()) / kOwnTemplatesPerPage * kOwnTemplatesPerPage;
    return std::min(start, LastPageStart(listLength));
}

}  // namespace

QString TemplateEntryName(const QString& path) {
    QString name = LastPathPart(path);
    name.remove(QStringLiteral(".oml"));
    name.remove(QStringLiteral(".xml"));
    return name;
}

QString RecentEntryName(const QString& path) {
    QString name = LastPathPart(path);
    name.remove(QStringLiteral(".zov"));
    return name;
}

QString CutNodeName(const QString& name) { return name.left(kNodeNameLength); }

// Thirty pixels a row, capped at eleven rows: 4 entries give 120, 15 give 330.
int TemplateTreeHeight(qsizetype count) { return int(std::clamp<qsizetype>(count, 0, 11)) * 30; }

OwnTemplatePage OwnTemplatePaging(int pageStart, qsizetype listLength) {
    OwnTemplatePage page;
    page.first = NormalisedStart(pageStart, listLength);
    // The lower bound makes a list without own entries an empty page, with end equal to first.
    page.end = int(std::clamp<qsizetype>(listLength, page.first, page.first + kOwnTemplatesPerPage));
    page.buttonsShown = listLength >= kPagingButtonsFrom;
    page.nextEnabled = page.buttonsShown && page.end < listLength;
    page.previousEnabled = page.buttonsShown && page.first > FirstOwn();
    return page;
}

int NextOwnTemplatePage(int pageStart, qsizetype listLength) {
    // The inner call finds the current page, the outer one pulls a step past the end back to the
    // last page, so repeated calls stay there.
    return NormalisedStart(NormalisedStart(pageStart, listLength) + kOwnTemplatesPerPage, listLength);
}

int PreviousOwnTemplatePage(int pageStart, qsizetype listLength) {
    // A step below the first own entry is raised to it again by the outer call.
    return NormalisedStart(NormalisedStart(pageStart, listLength) - kOwnTemplatesPerPage, listLength);
}

bool MayDeleteTemplateFile(const QString& path, const QString& dataFolder, const QStringList& catalogFileNames) {
    if (path.isEmpty() || dataFolder.isEmpty() || path.contains(QChar(0))) return false;
    const QString name = LastPathPart(path);
    if (!name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) &&
        !name.endsWith(QStringLiteral(".oml"), Qt::CaseInsensitive))
        return false;
    if (catalogFileNames.contains(name, Qt::CaseInsensitive)) return false;
    // No ".." anywhere, even one that would lead back into the data folder.
    const QStringList parts = QDir::fromNativeSeparators(path).split(u'/');
    if (parts.contains(QStringLiteral(".."))) return false;
    const QFileInfo file(path);
    // isFile follows a symbolic link to its target, so links have to be ruled out separately.
    if (file.isSymLink() || !file.isFile()) return false;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString data = QFileInfo(dataFolder).canonicalFilePath();
    // Both folders are compared in canonical form, so different spellings of one folder agree. A
    // folder that does not exist gives an empty string, and the isEmpty test stops two of those
    // from counting as equal.
    return !folder.isEmpty() && folder == data && file.canonicalFilePath() == QDir(data).filePath(name);
}

TemplateDeleteAction CheckTemplateDelete(const QStringList& templateFiles, qsizetype index,
                                         const QString& dataFolder, const QStringList& catalogFileNames) {
    if (index < kSystemTemplateCount || index >= templateFiles.size()) return TemplateDeleteAction::Nothing;
    const QString& path = templateFiles[index];
    if (MayDeleteTemplateFile(path, dataFolder, catalogFileNames)) return TemplateDeleteAction::DeleteFile;
    // An entry that stayed in the list would come back at the next start while its file lives.
    const QFileInfo file(path);
    // exists() is also false for a link whose target is missing; the isSymLink test makes such an
    // entry Refused instead of ListOnly.
    const bool gone = !path.isEmpty() && !path.contains(QChar(0)) && !file.exists() && !file.isSymLink();
    return gone ? TemplateDeleteAction::ListOnly : TemplateDeleteAction::Refused;
}
