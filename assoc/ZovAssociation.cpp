/*
 * Sets up or withdraws a per-user file type by building texts in memory, writing them through the
 * file helpers and running the desktop's database tools. Registering checks and reads its inputs
 * first, then runs ordered steps whose writes share one change record; the first error stops them
 * and rolls the files back. Disabling has no rollback: it keeps the first error and goes on. Both
 * get their mimeapps.list edits from one planner that only reads.
 */
#include "assoc/ZovAssociation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>

#include "assoc/AssocFiles.h"
#include "assoc/DesktopExec.h"
#include "assoc/FileChanges.h"
#include "assoc/KeyFileEditor.h"
#include "assoc/MimeAppsListEditor.h"

namespace {

constexpr char kMainProgram[] = "Pellinvale";
constexpr char kIconFile[] = "Pellinvale.png";
constexpr char kDesktopSection[] = "Desktop Entry";

// EscapeString() handles only backslashes, so a control character would reach the desktop entry
// raw, and a line feed would cut the value in two.
bool HoldsControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

// The string escaping of desktop entry values.
QByteArray EscapeString(const QByteArray& value) {
    QByteArray escaped;
    for (const char c : value) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Both arguments are evaluated before the call, so an action passed as `b` runs even when `a`
// already holds an error. Disable() relies on this to keep going.
QString FirstError(const QString& a, const QString& b) { return a.isEmpty() ? b : a; }

}  // namespace

ZovAssociation::ZovAssociation(AssocPlaces places) : m_places(std::move(places)) {}

AssocPlaces ZovAssociation::FromEnvironment(const QString& programDir) {
    return {programDir, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
}

std::optional<QByteArray> ZovAssociation::ExecValue(const QString& program) {
    if (HoldsControlCharacter(program)) return std::nullopt;
    QByteArray quoted = "\"";
    for (const char c : program.toUtf8()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // A single "%" would start a field code, so a literal one is doubled.
        if (c == '%') quoted += '%';
        quoted += c;
    }
    // The field code stands outside the quotes because the Desktop Entry rules do not allow one
    // inside a quoted argument.
    quoted += "\" %f";
    // String escaping goes on last because a reader undoes it first: /opt/a$b is quoted as
    // "/opt/a\$b" and stored as "/opt/a\\$b", each followed by %f.
    return EscapeString(quoted);
}

// The type is spelled out here and must stay equal to kMimeType, which the desktop entry and
// mimeapps.list use.
QByteArray ZovAssociation::MimePackageText() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"application/x-zov\">\n"
           "    <comment>ZOV文件</comment>\n"
           "    <glob pattern=\"*.zov\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::optional<QByteArray> ZovAssociation::DesktopEntryText() const {
    const auto exec = ExecValue(m_places.programDir + '/' + kMainProgram);
    if (!exec) return std::nullopt;
    // ExecValue() has already refused a program folder with control characters, so the Icon value
    // needs only its backslashes escaped.
    return QByteArray(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Pellinvale\n") +
           "Exec=" + *exec + "\n" + "Icon=" + EscapeString((m_places.programDir + '/' + kIconFile).toUtf8()) +
           "\n" + "MimeType=" + kMimeType +
           ";\n"
           "NoDisplay=true\n"
           "Terminal=false\n";
}

// The file name doubles as the id written to mimeapps.list, so both come from kDesktopId.
QString ZovAssociation::DesktopEntryPath() const { return m_places.dataHome + "/applications/" + kDesktopId; }

QString ZovAssociation::MimePackagePath() const {
    return m_places.dataHome + "/mime/packages/pellinvale-zov.xml";
}

QString ZovAssociation::Register() {
    const QString program = m_places.programDir + '/' + kMainProgram;
    const QFileInfo programInfo(program);
    if (!programInfo.isFile() || !programInfo.isExecutable()) return "no program " + program + " to register";
    const auto desktopEntry = DesktopEntryText();
    if (!desktopEntry) return "the program folder holds a control character: " + m_places.programDir;
    QByteArray icon;
    // The icon is read and the list edits are planned before any write, so a missing icon or an
    // unreadable list fails with nothing to undo.
    QString error = AssocFiles::ReadSmall(m_places.programDir + '/' + kIconFile, 16 * 1024 * 1024, &icon);
    std::vector<PlannedFile> choices;
    error = FirstError(error, PlanUserChoices(true, &choices));
    if (!error.isEmpty()) return error;

    // The user's choice of program changes last, once the entry it names is known to work, and
    // a failure anywhere puts back every file the run touched.
    FileChanges changes;
    // The tool's own output is not recorded in `changes`, so after a successful update Undo()
    // alone would leave the database describing the removed package.
    bool mimeDatabaseUpdated = false;
    const std::function<QString()> steps[] = {
        [&] {
            // The icon's name is the type with "/" turned into "-", which is how desktops look up
            // a type's icon.
            return changes.Write(m_places.dataHome + "/icons/hicolor/48x48/mimetypes/application-x-zov.png",
                                 icon);
        },
        [&] { return changes.Write(MimePackagePath(), MimePackageText()); },
        [&] { return changes.Write(DesktopEntryPath(), *desktopEntry); },
        [&] { return CheckDesktopEntry(program); },
        [&] {
            const QString updateError = UpdateMimeDatabase();
            mimeDatabaseUpdated = updateError.isEmpty();
            return updateError;
        },
        [&] {
            QString writeError;
            for (const PlannedFile& file : choices)
                if (writeError.isEmpty()) writeError = changes.Write(file.path, file.bytes);
            return writeError;
        },
        [&] { return UpdateDesktopDatabase(); },
    };
    // If CheckDesktopEntry() fails, for example, the icon, package and entry have been written but
    // no list has changed, and Undo() is enough because the flag is still false.
    for (const auto& step : steps) {
        error = step();
        if (!error.isEmpty()) break;
    }
    if (error.isEmpty()) return {};
    changes.Undo();
    if (mimeDatabaseUpdated) UpdateMimeDatabase();  // back to the packages as they were
    return error;
}

// Takes the MimeType key out of the desktop entry instead of deleting the entry; the icon and the
// MIME package stay too. A missing entry is no error.
QString ZovAssociation::Disable() {
    QString error;
    const QString path = DesktopEntryPath();
    if (QFileInfo::exists(path)) {
        QByteArray text;
        error = AssocFiles::ReadSmall(path, MimeAppsListEditor::kMaxFileSize, &text);
        if (error.isEmpty()) {
            KeyFileEditor editor(text);
            // Writes only when a key went, so a repeated run leaves the entry untouched.
            if (editor.RemoveKey("MimeType", {kDesktopSection}) > 0)
                error = AssocFiles::WriteReplacing(path, editor.Text());
        }
    }
    std::vector<PlannedFile> choices;
    error = FirstError(error, PlanUserChoices(false, &choices));
    for (const PlannedFile& file : choices)
        error = FirstError(error, AssocFiles::WriteReplacing(file.path, file.bytes));
    // Runs last so that the index is built from the entry as just edited.
    return FirstError(error, UpdateDesktopDatabase());
}

// The validator reads the file on disk, so the entry must be written before this call. The second
// check rebuilds the Exec value from `program` and does not read the file.
QString ZovAssociation::CheckDesktopEntry(const QString& program) const {
    const QString path = DesktopEntryPath();
    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
        const QString error = AssocFiles::RunTool("desktop-file-validate", {path});
        if (!error.isEmpty()) return "the desktop entry does not validate (" + error + "): " + path;
    }
    // Encodes and decodes the path as a round trip: /opt/a%b comes back as /opt/a%%b, differs from
    // the program and is refused.
    const auto exec = ExecValue(program);
    const auto words = exec ? DesktopExec::Words(*exec) : std::nullopt;
    // A "%" in the program's word reads as itself to some desktops and as a field code to
    // others, so no Exec line names that program to all of them.
    const bool startsProgram = words && words->size() == 2 && words->at(0) == program.toUtf8() &&
                               !words->at(0).contains('%') && words->at(1) == "%f";
    if (!startsProgram)
        return "a desktop entry cannot start the program in this folder: " + m_places.programDir;
    return {};
}

QString ZovAssociation::PlanUserChoices(bool addDefault, std::vector<PlannedFile>* planned) const {
    QStringList lists{m_places.configHome + "/mimeapps.list"};
    // The pattern needs a hyphen before the name, so it finds lists such as gnome-mimeapps.list
    // but not mimeapps.list itself, which is already first.
    for (const QString& name :
         QDir(m_places.configHome).entryList({"*-mimeapps.list"}, QDir::Files, QDir::Name))
        lists << m_places.configHome + '/' + name;
    QString error;
    for (const QString& path : lists) {
        const bool isMain = path == lists.front();
        // Desktop-specific lists take precedence over mimeapps.list, so they are cleared of the
        // type while the default goes into the main list alone.
        const bool add = addDefault && isMain;
        QByteArray text;
        if (QFileInfo::exists(path)) {
            const QString readError = AssocFiles::ReadSmall(path, MimeAppsListEditor::kMaxFileSize, &text);
            if (!readError.isEmpty()) {
                // An unreadable list does not stop the planning of the others. Register() gives up
                // on the returned error, while Disable() still writes what was planned.
                error = FirstError(error, readError);
                continue;
            }
        } else if (!add) {
            // A list that does not exist has nothing to clear and is planned only to receive the
            // default.
            continue;
        }
        const QByteArray edited = MimeAppsListEditor::Edit(text, kMimeType, add ? kDesktopId : "");
        if (edited != text || !QFileInfo::exists(path)) planned->push_back({path, edited});
    }
    return error;
}

// Unlike the desktop database tool, this one is required: if it is missing, Register() fails and
// undoes its writes.
QString ZovAssociation::UpdateMimeDatabase() const {
    return AssocFiles::RunTool("update-mime-database", {m_places.dataHome + "/mime"});
}

QString ZovAssociation::UpdateDesktopDatabase() const {
    // Optional: without it the desktop reads the entries itself. A folder that does not exist
    // holds no entry to index.
    const QString folder = m_places.dataHome + "/applications";
    if (QStandardPaths::findExecutable("update-desktop-database").isEmpty() || !QFileInfo(folder).isDir())
        return {};
    // Once the tool is found, its failure counts as an error like any other.
    return AssocFiles::RunTool("update-desktop-database", {folder});
}
