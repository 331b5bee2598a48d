#pragma once

// Seams in front of the work that the main window hands to other parts of the program. Unset,
// each does the real thing (the project-file commands, the account module, the table page's
// import, the progress strip, the modal dialogs, printing); tests set them to watch or to answer
// in place of a modal dialog.

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// Opening and saving project files; unset: ProjectFileCommands.
struct ProjectFileHooks {
    std::function<void()> saveProject;         // 保存: a save that clears m_modified
    std::function<void()> openCurrentProject;  // opens CAppData::m_openedFilePath
};

// The online account and the service's links; unset: the account module itself.
struct AccountHooks {
    std::function<void()> signIn;               // runs the sign-in window while signed out
    std::function<void()> sendStatistics;       // timer 1007
    std::function<void(int command)> openLink;  // 1005 feedback, 1006 contact, 1007 more products
};

// The rest of the pages' work that lands elsewhere.
struct PageHooks {
    std::function<void()> print;                       // 打印; unset: PrintCurrentList
    std::function<int()> runTemplateChooser;           // unset: the real chooser, modal
    std::function<void()> importRoomsFile;             // unset: the table page's room-list import
    std::function<int(int kind, int buttons)> prompt;  // unset: CTipsDlg; returns its m_result
    // The progress strip: placed (screen rectangle) on code 30, closed on code 31; unset: the
    // strip program through ProgressStrip.
    std::function<void(std::uintptr_t strip, const QRect& place)> placeProgressStrip;
    std::function<void(std::uintptr_t strip)> closeProgressStrip;
};
