#pragma once

// The one program-wide data object. Pages read and write its members directly.
// Members shared with worker threads are atomic or guarded by m_sharedMutex; a flag is
// written after the strings or lists it announces.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <mutex>

#include "core/ProjectHeaderFields.h"
#include "core/Records.h"

class IMainWindow;
struct TemplateLibrary;

// The system templates come first in the template list; saved templates follow them.
constexpr int kSystemTemplateCount = 12;
// Recent projects kept in the settings file.
constexpr int kRecentProjectCount = 5;

class CAppData {
public:
    CAppData();
    ~CAppData();
    CAppData(const CAppData&) = delete;
    CAppData& operator=(const CAppData&) = delete;

    // --- settings and folders ---
    void BuildTemplateCatalog();
    void LoadSettings();
    void SaveSettings(int showLaborAndRates, int showLoss);
    void ReadMacAddress();
    // Path of Tarvello.ini in the data folder (safe on any thread).
    QString SettingsFilePath() const;
    // Path of system template `index` of the catalogue (0 to 11; empty otherwise), with the base
    // folder chosen by m_templateInDataFolder: the data folder or the program folder. Safe on
    // any thread: it reads no string member.
    QString SystemTemplatePath(int index) const;

    // --- template files ---
    bool LoadTemplate(const QString& path);
    // Makes a library read already the loaded one (what LoadTemplate does after reading), and
    // empties m_projectTemplateSource. The project reader uses it for the block it has read.
    void AdoptTemplateLibrary(TemplateLibrary&& library);
    void WriteTemplateBlock();
    void SaveDefaultTemplateText();

    // --- web requests and downloaded data ---
    bool PostToFile(const QString& host, const QString& path, const QString& body);
    void LoadDetailListDesc(const QString& path);
    // Label pictures of the table grid, drawn in memory: an area, and a room name on the first
    // (variant 1) or second background.
    QImage DrawAreaIcon(const QString& text) const;
    QImage DrawPenIcon(const QString& text, int variant) const;
    // Whether the backgrounds are there to draw them (else names and areas show as text).
    bool CanDrawAreaIcon() const;
    bool CanDrawPenIcon(int variant) const;

    // Folders and text buffers. LoadSettings sets the folders on the user-interface thread;
    // a worker thread uses DataFolder() instead of reading them.
    QString m_programDir;
    QString m_dataDir;
    QString m_xmlText;
    QList<DescriptionGroup> m_descriptionGroups;  // written by the start-up worker under m_sharedMutex

    // The loaded library
    QList<LibraryItem> m_libraryItems;
    std::array<QList<LibraryItem>, kRoomTypeCount> m_roomTypeItems;
    QList<LibraryItem> m_currentRoomTypeItems;
    QList<LibraryItem> m_editLibraryItems;
    QStringList m_treeProjectNames;
    QList<QuantityFormula> m_readerFormulas;
    QList<TemplateCatalogEntry> m_templateCatalog;

    // The open budget
    QString m_openedFilePath;
    int m_modified = 0;
    QString m_macAddress;
    // Page setup as text; "A4", "Vertical", "18", "18", "19", "19" until the settings are read.
    QString m_pageSize;
    QString m_pageOrientation;
    QString m_pageMarginLeft;
    QString m_pageMarginRight;
    QString m_pageMarginTop;
    QString m_pageMarginBottom;
    // 1 while the grids take the user's cell edits; 0 while an operation rewrites them. Written only
    // by GridRewrite (core/GridRewrite.h), which puts back what it found, so it is 1 whenever no
    // rewrite runs, from start-up on.
    int m_gridReady = 1;
    IMainWindow* m_mainDlg = nullptr;  // the main window, set once by its start-up
    // The money of every construction row summed, with the hardware surcharge in its total and
    // materials while the surcharge is carried. The four names are the sums the program reads.
    RowMoney m_projectSums;
    double& m_projectTotal = m_projectSums.total;
    double& m_projectCost = m_projectSums.costTotal;
    double& m_laborTotal = m_projectSums.laborSubtotal;
    double& m_laborCost = m_projectSums.laborCost;
    int m_libraryChanged = 0;
    int m_listsDirty = 0;
    int m_editorFromTable = 0;
    double m_buildingArea = 0;
    int m_tableIdle = 1;
    int m_showLr = 0;
    TableRow m_scratchRow;

    // Templates and lists
    QStringList m_templateFiles;
    QStringList m_previousTemplateFiles;
    QStringList m_roomNames;
    QStringList m_defaultRoomNames;
    QStringList m_recentProjects;
    int m_currentTemplate = 0;

    // State shared by pages and threads
    std::atomic<int> m_exportState{0};
    int m_precision = 2;
    QString m_currentTemplatePath;
    QString m_profitRate = QStringLiteral("0");
    QString m_auxProfitRate = QStringLiteral("0");
    QString m_laborProfitRate = QStringLiteral("0");
    QString m_lossRate = QStringLiteral("0");
    QString m_openChooseTemp = QStringLiteral("0");
    bool m_showLoss = false;
    int m_selectedCatalogEntry = 0;
    bool m_profitRateSet = false;
    int m_nextCustomItemNumber = 1;
    QString m_projectTitle;
    QString m_projectName;
    QString m_houseSummary;
    // The open project's header, one set for the start page, the three bills and the project
    // file: the nine head fields, each its own label while unset.
    QString m_projectHeader[kProjectHeaderFieldCount];
    int m_pendingOperation = 0;
    QString m_account;
    // Both written by the user-interface thread alone (the project reader's template refresh);
    // the start-up worker keeps its own download targets.
    std::atomic<bool> m_templateInDataFolder{false};
    QString m_downloadPath;
    QString m_refreshedTemplatePath;
    QString m_defaultTemplateText;
    bool m_writeDefaultTemplate = false;
    bool m_templateLoaded = false;
    int m_selectedLibraryItem = 0;
    int m_currentRoomType = 0;
    bool m_templateEditable = true;
    QString m_resDir;
    QString m_selectedProjectName;
    int m_reselectItemIndex = 0;
    bool m_reselectPending = false;
    QString m_reselectItemName;
    bool m_flooringReplaced = false;
    bool m_itemEditorOpen = false;
    QString m_projectTemplateSource;
    QString m_projectFilePath;
    bool m_projectOpened = true;
    bool m_unsavedNewProject = false;
    QList<ProjectKindEntry> m_templateProjects;
    bool m_showChooserAtStart = true;

    // Guards the members that the start-up worker writes while the user-interface thread runs.
    mutable std::mutex m_sharedMutex;
};

extern CAppData g_appData;

// The user's Documents folder (no trailing separator).
QString DocumentsFolder();
// The program's data folder: Documents + "/Tarvello" (safe on any thread).
QString DataFolder();
// The folder of the running program, where the shipped data lies.
QString ProgramFolder();
// The current project's file name for titles: "（未保存）" without a file, else the name without
// ".zov", cut to eight characters + "..." when longer.
QString GetProjectDisplayName(const CAppData& data = g_appData);
// The newest recent project whose file exists; entries passed over are removed from the list.
// Documents + "/新工程.zov" when none is left.
QString GetNewestProjectPath(CAppData& data = g_appData);
