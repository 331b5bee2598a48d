#pragma once

// The project file type on a freedesktop desktop, for the current user only: a
// shared-mime-info package that declares application/x-zov for "*.zov", the type's icon, a
// desktop entry that opens such a file with the main program beside this one, and the type's
// default in mimeapps.list. Nothing is written outside the user's data and config folders;
// every file is written to a temporary file beside it and renamed, so a failure leaves the old
// file whole. The helper programs are started with argument lists, never through a shell.
//
// Register() and Disable() return an empty text on success and one line saying what failed
// otherwise. Register() changes nothing the user had when it fails; Disable() goes on after a
// failure where the rest still makes sense.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct AssocPlaces {
    QString programDir;  // the folder of the main program, its icon and this program
    QString dataHome;    // $XDG_DATA_HOME
    QString configHome;  // $XDG_CONFIG_HOME
};

class ZovAssociation {
public:
    static constexpr char kMimeType[] = "application/x-zov";
    static constexpr char kDesktopId[] = "pellinvale.desktop";

    explicit ZovAssociation(AssocPlaces places);
    // The user's folders as the environment names them, with the fallbacks of the XDG rules.
    static AssocPlaces FromEnvironment(const QString& programDir);

    QString Register();
    QString Disable();

    // The Exec= value that starts `program` with the opened file, quoted and escaped by the
    // Desktop Entry rules; nothing for a path holding a control character.
    static std::optional<QByteArray> ExecValue(const QString& program);
    static QByteArray MimePackageText();
    // Nothing when the program folder cannot be written into a desktop entry.
    std::optional<QByteArray> DesktopEntryText() const;

private:
    struct PlannedFile {
        QString path;
        QByteArray bytes;
    };

    QString DesktopEntryPath() const;
    QString MimePackagePath() const;
    // The written desktop entry as a desktop reads it: it validates (when the validator is
    // installed) and its Exec line starts `program` with the opened file.
    QString CheckDesktopEntry(const QString& program) const;
    // The new text of mimeapps.list and the desktop-specific lists beside it, with the type
    // cleared from each; with `addDefault` the program's entry becomes the type's default in
    // mimeapps.list. Only the lists that change are planned; nothing is written.
    QString PlanUserChoices(bool addDefault, std::vector<PlannedFile>* planned) const;
    QString UpdateMimeDatabase() const;
    QString UpdateDesktopDatabase() const;

    AssocPlaces m_places;
};
