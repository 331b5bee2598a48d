/*
 * Saves a budget as one project text and opens such a text back into the pages. Saving collects
 * the parts in CAppData::m_xmlText in file order and writes them in one go. Opening goes from
 * OpenProjectWithDialog through OpenCurrentProject to ReadProjectFile, which parses the file first
 * and then applies template, head, trades and rows in that order, since the trades depend on the
 * loaded template. The parsed library reaches ReadProjectTemplate through m_projectLibrary,
 * matched by its source path. A refusal is thrown as OperationAborted, so the steps behind it do
 * not run.
 */
#include "app/ProjectFileCommands.h"

#include <malloc.h>

#include <QFileDialog>
#include <QThreadPool>
#include <algorithm>
#include <atomic>

#include "app/COpneFileDlg.h"
#include "app/ProjectFile.h"
#include "app/ProjectPrefetch.h"
#include "bills/CDetailListDlg.h"
#include "core/CAppData.h"
#include "core/GridRewrite.h"
#include "core/ResponsiveRequest.h"
#include "core/ServiceHosts.h"
#include "core/WebRequests.h"
#include "core/WindowMessages.h"
#include "core/XmlAttr.h"
#include "grid/CGrid1.h"
#include "library/CAddListDlg.h"
#include "library/CItemDlg.h"
#include "platform/Notice.h"
#include "platform/OperationAborted.h"
#include "platform/Paths.h"
#include "platform/ProgramFileDialog.h"
#include "platform/TextFile.h"
#include "prompts/CTipsDlg.h"
#include "table/BillHeaderCells.h"
#include "table/CTableDlg.h"

namespace {

constexpr int kViewBudgetTable = 1;  // the main window's view state of the budget table
const QString kProjectFilter = QStringLiteral("家装项目(*.zov)");
constexpr char kTemplateDataPath[] = "/ecshop2/Payadmin/index.php?g=api&m=Budget&a=getXmlData";

// Whatever way a read ends, no stale template source and no pending open stay behind: the next
// template switch would otherwise read this project instead.
class OpenStateGuard {
public:
    explicit OpenStateGuard(CAppData& data) : m_data(data) {}
    // Runs on a normal return and on a thrown refusal alike. Guards nest when
    // OpenProjectWithDialog reaches ReadProjectFile: clearing twice does no harm, but the source
    // is already empty once the inner guard ends.
    ~OpenStateGuard() {
        m_data.m_projectTemplateSource.clear();
        m_data.m_pendingOperation = PENDING_NONE;
    }
    OpenStateGuard(const OpenStateGuard&) = delete;
    OpenStateGuard& operator=(const OpenStateGuard&) = delete;

private:
    CAppData& m_data;
};

// Asks the service for the newest copy of a system template while the window goes on; the copy in
// `target` is replaced only by a complete reply, and the open goes on with whatever copy is there
// when the request has ended (arrived, failed or timed out). Without a DataHost nothing is asked.
void RefreshTemplateFile(const QString& query, const QString& target) {
    const QString host = ServiceHost(ServiceEndpoint::DataHost);
    if (host.isEmpty()) return;
    // The lambda holds copies, so the request does not lean on the caller's strings while the
    // window goes on.
    RunRequestWhileResponsive([host, query, target] {
        return PostForTemplateFile(host, QString::fromLatin1(kTemplateDataPath), query, target);
    });
}

// Compares kind and project name pairwise, so the order counts too. With both ends given,
// std::equal answers false for lists of different length: two entries do not match the first two
// of three.
bool SameTrades(const QList<ProjectKindEntry>& a, const QList<ProjectKindEntry>& b) {
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const auto& x, const auto& y) {
        return x.kind == y.kind && x.projectName == y.projectName;
    });
}

}  // namespace

ProjectFileCommands::ProjectFileCommands(CAppData& data, Pages pages) : m_data(data), m_pages(pages) {}

ProjectFileCommands::~ProjectFileCommands() = default;

// ---- saving ---------------------------------------------------------------------------------------

bool ProjectFileCommands::SaveProjectAs() {
    // An opened project is proposed under its own name: the newest recent project may be another
    // file, which Enter would overwrite.
    QString proposed;
    // A new project has no file of its own yet, so it goes to the documents folder even while an
    // earlier project's path is still set.
    if (m_data.m_unsavedNewProject)
        proposed = JoinPath(DocumentsFolder(), QStringLiteral("新工程.zov"));
    else if (!m_data.m_projectFilePath.isEmpty())
        proposed = m_data.m_projectFilePath;
    else
        proposed = GetNewestProjectPath(m_data);

    QString path;
    if (m_saveFileDialog) {
        path = m_saveFileDialog(proposed);
    } else {
        QFileDialog dialog(m_pages.mainWidget, QString(), proposed, kProjectFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an ending gets this one: "house" becomes "house.zov".
        dialog.setDefaultSuffix(QStringLiteral("zov"));
        UseProgramFileDialog(dialog);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    // A cancel leaves m_modified as it was, which OnOpenProject checks after a save.
    if (path.isEmpty()) return false;

    // The calls below append to this shared buffer, so it must start empty and they must keep this
    // order: the template block belongs behind the closed project part.
    m_data.m_xmlText.clear();
    AppendProjectFileStart(m_data.m_xmlText, m_data.m_currentTemplate);
    WriteProjectHead();
    WriteProjectBody();
    AppendProjectFileEnd(m_data.m_xmlText);
    m_data.WriteTemplateBlock();
    // On failure the paths, the recent list and m_modified stay as they were, so the budget still
    // counts as unsaved.
    if (!WriteTextFile(path, m_data.m_xmlText)) {
        ShowNotice(QStringLiteral("保存失败，文件未能写入"));
        return false;
    }

    // The saved file is the current one from now on: the title names it.
    const bool renamed = path != m_data.m_openedFilePath;
    // Removing before appending moves a known path to the end instead of listing it twice: a, b, c
    // becomes b, c, a when a is saved.
    m_data.m_recentProjects.removeOne(path);
    m_data.m_projectFilePath = path;
    m_data.m_openedFilePath = path;
    m_data.m_recentProjects.push_back(path);
    SaveSettings();
    ShowBudgetName();
    m_data.m_modified = 0;
    m_data.m_unsavedNewProject = false;
    if (renamed) RenewTitle();
    return true;
}

void ProjectFileCommands::WriteProjectHead() {
    AppendProjectHead(m_data.m_xmlText, ProjectHeaderValues(m_data.m_projectHeader));
}

void ProjectFileCommands::WriteProjectBody() {
    if (m_pages.table) {
        AppendProjectItemBlock(m_data.m_xmlText, m_pages.table->m_rows,
                               BodySettingsOf(m_data, m_pages.table->m_hardwareChecked));
    } else {
        // Without a table page an empty row list is written, so the file still gets its item block
        // with the settings.
        AppendProjectItemBlock(m_data.m_xmlText, TableRowList(), BodySettingsOf(m_data, false));
    }
}

// ---- reading --------------------------------------------------------------------------------------

void ProjectFileCommands::Refuse(const QString& message) {
    // The notice comes first because the throw leaves the command; whoever catches it need not
    // tell the user again.
    ShowNotice(message);
    throw OperationAborted();
}

ProjectFileCommands::ParsedFile ProjectFileCommands::ReadAndParse(const QString& path, bool withBody) {
    std::optional<ProjectRead> prefetched;
    // A read-ahead serves one read. Take gives nothing when the path, the room names or the file
    // differ, and the object is dropped either way, so a later read cannot meet an old result.
    if (m_prefetch) {
        prefetched = m_prefetch->Take(path, m_data.m_defaultRoomNames);
        m_prefetch.reset();
    }
    ProjectRead read =
        prefetched ? std::move(*prefetched) : ReadProjectForOpen(path, m_data.m_defaultRoomNames, withBody);
    // A reference into `read`: status and damage flag are used before the text is moved out below.
    const ProjectFileContents& contents = read.contents;
    if (contents.status == ProjectFileStatus::Missing) Refuse(QStringLiteral("该文件已不存在，请重新选择"));
    const QString corrupt = DamagedFileNotice();
    if (contents.status == ProjectFileStatus::Corrupt) Refuse(corrupt);

    ParsedFile parsed;
    parsed.damaged = contents.damaged;
    // A read-ahead carries the body even for a template-only load; the body is then ignored, along
    // with any damage found in it.
    if (withBody) {
        if (read.body.tooLarge) Refuse(corrupt);
        parsed.damaged = parsed.damaged || read.body.damaged;
        parsed.body = std::move(read.body);
    }
    // A file without a library block passes all three branches: parsed.library stays unset, the
    // file does not count as damaged, and ReadProjectTemplate turns to its other sources.
    if (read.libraryRead) {
        parsed.library = std::move(read.library);
    } else if (read.libraryTooLarge) {
        Refuse(corrupt);
    } else if (read.carriesLibrary) {
        // The file carried its library but it cannot be read: the budget opens on the system
        // template, and the user is told that part of the file was lost.
        parsed.damaged = true;
    }
    parsed.tradesFrom = std::move(read.tradesFrom);
    // `part` is a view into this text. Moving a QString hands over its buffer, so the view stays
    // valid as long as the returned struct keeps the text unchanged.
    parsed.text = std::move(read.contents.text);
    parsed.part = read.part;
    return parsed;
}

void ProjectFileCommands::UseReadAhead(std::unique_ptr<ProjectPrefetch> readAhead) {
    m_prefetch = std::move(readAhead);
}

void ProjectFileCommands::ReadProjectFile(const QString& path) {
    OpenStateGuard guard(m_data);
    GridRewrite rewrite(m_data);
    m_data.m_exportState = 0;
    // Comes before the template, head and rows are touched, so a file refused here leaves them
    // alone.
    ParsedFile file = ReadAndParse(path, true);

    m_data.m_projectTemplateSource = path;
    m_projectLibrary = std::move(file.library);
    // Must equal m_projectTemplateSource, or ReadProjectTemplate will not adopt the parsed
    // library.
    m_projectLibrarySource = path;
    ReadProjectTemplate(file.part);

    ResetBillTitles();
    ReadProjectHead(file.part);
    // The trades may already have been assigned during the read, from the file's own library. They
    // are assigned again when that did not happen or when the loaded template has another list,
    // for instance after falling back to a system template. This must be settled before the table
    // takes the body.
    if (!file.tradesFrom || !SameTrades(*file.tradesFrom, m_data.m_templateProjects))
        AssignTrades(file.body, m_data.m_templateProjects);
    if (m_pages.table) {
        m_pages.table->LoadProjectBody(file.body);
    }
    if (file.damaged) ShowNotice(QStringLiteral("文件内容不完整，部分内容未能读取"));
    m_data.m_modified = 0;
    // What could not be read is still in the damaged file: the budget goes to a new file beside it.
    m_data.m_openedFilePath = file.damaged ? RecoveryFilePath(path) : path;
    m_data.m_pendingOperation = PENDING_NONE;
}

bool ProjectFileCommands::LoadProjectFileTemplate(const QString& path) {
    // Head and rows stay untouched, as the body is not asked for. A refusal inside ends as the
    // result false.
    return RunGuarded([&] {
        OpenStateGuard guard(m_data);
        ParsedFile file = ReadAndParse(path, false);
        m_data.m_projectTemplateSource = path;
        m_projectLibrary = std::move(file.library);
        m_projectLibrarySource = path;
        ReadProjectTemplate(file.part);
    });
}

void ProjectFileCommands::ReadProjectTemplate(QStringView text) {
    const QString source = m_data.m_projectTemplateSource;
    if (!source.isEmpty()) {
        bool loaded = false;
        // Three sources are tried in turn: the library parsed with the file, the file read through
        // LoadTemplate, and the system template of the stored index. The path test keeps a library
        // parsed from one project from serving another.
        if (m_projectLibrary && m_projectLibrarySource == source) {
            m_data.m_templateProjects.clear();
            m_data.AdoptTemplateLibrary(std::move(*m_projectLibrary));
            loaded = true;
        } else {
            loaded = m_data.LoadTemplate(source);
        }
        // The reset is needed even after the move above: an optional still counts as set when its
        // content has been moved out.
        m_projectLibrary.reset();
        m_projectLibrarySource.clear();
        if (loaded) {
            TemplateLoaded();
            return;
        }
    }
    m_projectLibrary.reset();
    m_projectLibrarySource.clear();
    // Cleared before the fallback, so the system template is not loaded with this project still
    // named as the template source.
    m_data.m_projectTemplateSource.clear();
    LoadTemplateOfIndex(text);
    TemplateLoaded();
}

void ProjectFileCommands::LoadTemplateOfIndex(QStringView text) {
    const TemplateIndex found = ReadTemplateIndex(text);
    if (!found.found)
        Refuse(QStringLiteral("仅支持新版本造价保存的预算，请使用2018R2或更前版本导入旧版本保存的预算"));
    const int index = found.index;
    const QString missing = QStringLiteral("预算对应模板不存在,读取失败");
    // Valid indexes run from 0 to size - 1: with seven templates 6 passes and 7 is refused. The
    // test comes before the selection is switched.
    if (index < 0 || index >= m_data.m_templateFiles.size()) Refuse(missing);

    // Both selections are switched before loading, so the old ones are kept for the failure branch
    // to put back.
    const int oldTemplate = m_data.m_currentTemplate;
    const int oldEntry = m_data.m_selectedCatalogEntry;
    m_data.m_currentTemplate = index;
    m_data.m_selectedCatalogEntry = index;
    // An index beyond the catalog has no entry to refresh from; its template is loaded from the
    // listed path as it is.
    if (index < m_data.m_templateCatalog.size()) {
        // A copy, so the lines after the request do not depend on the catalog staying unchanged
        // while the window goes on.
        const TemplateCatalogEntry entry = m_data.m_templateCatalog[index];
        const QString dataFile = JoinPath(m_data.m_dataDir, entry.fileId + QStringLiteral(".xml"));
        // Tested before the request, so the choice of folder below rests on what was there
        // beforehand and not on the reply.
        const bool existed = FileExists(dataFile);
        m_data.m_templateInDataFolder = existed;
        m_data.m_downloadPath = dataFile;
        RefreshTemplateFile(entry.query, dataFile);
        m_data.m_refreshedTemplatePath =
            existed ? dataFile : JoinPath(m_data.m_programDir, entry.fileId + QStringLiteral(".xml"));
        m_data.m_templateFiles[index] = m_data.m_refreshedTemplatePath;
    }
    if (!m_data.LoadTemplate(m_data.m_templateFiles[index])) {
        m_data.m_currentTemplate = oldTemplate;
        m_data.m_selectedCatalogEntry = oldEntry;
        Refuse(missing);
    }
}

// The common end of each successful template load, whichever source served it. It clears the
// template source, so callers must not expect to find the path there afterwards.
void ProjectFileCommands::TemplateLoaded() {
    m_data.m_nextCustomItemNumber = 1;
    if (m_pages.itemPane) m_pages.itemPane->FillCategoryTree();
    SaveSettings();
    ShowBudgetName();
    WriteTableTitle();
    // value() gives an empty path when the current index lies outside the list.
    m_data.m_currentTemplatePath = m_data.m_templateFiles.value(m_data.m_currentTemplate);
    m_data.m_projectTemplateSource.clear();
}

void ProjectFileCommands::ReadProjectHead(QStringView text) {
    const QStringList values = ReadProjectHeadValues(text);
    // The name and title take the value as read, even an empty one, while the header fields take
    // the label in its place. For a file without a name, m_projectName is empty and
    // m_projectHeader[0] holds the label.
    m_data.m_projectName = values.value(0);
    const QStringList shown = HeadValuesOrLabels(values);
    if (m_pages.startPage) m_pages.startPage->ResetBillHeaderLabels();
    // Set before WriteTableTitle, which copies the title into the grid.
    m_data.m_projectTitle = m_data.m_projectName;
    ShowBudgetName();
    WriteTableTitle();
    // The project's header is the head read, so that saving again writes the same head.
    for (int i = 0; i < kProjectHeaderFieldCount; ++i) m_data.m_projectHeader[i] = shown.value(i);
    if (m_pages.billList) m_pages.billList->WriteProjectHeaderCells();
}

// ---- opening --------------------------------------------------------------------------------------

void ProjectFileCommands::OpenProjectWithDialog(bool ask) {
    OpenStateGuard guard(m_data);
    m_data.m_pendingOperation = PENDING_OPEN_PROJECT;
    QString path;
    // Naming the source beforehand opens a known path without a dialog; with none named the dialog
    // comes up even when `ask` is false.
    if (!ask && !m_data.m_projectTemplateSource.isEmpty()) {
        path = m_data.m_projectTemplateSource;
    } else {
        const QString proposed = GetNewestProjectPath(m_data);
        if (m_openFileDialog) {
            path = m_openFileDialog(proposed);
        } else {
            path = AskOpenFileName(m_pages.mainWidget, proposed, kProjectFilter);
        }
        if (path.isEmpty()) return;
    }
    if (!FileExists(path)) {
        ShowNotice(QStringLiteral("文件不存在,请输入正确的文件名"));
        return;
    }
    // A refused file leaves the current project's path as it was.
    const QString previous = m_data.m_openedFilePath;
    // OpenCurrentProject takes its path from this member, so it has to be set before the outcome
    // is known.
    m_data.m_openedFilePath = path;
    try {
        OpenCurrentProject();
    } catch (const OperationAborted&) {
        m_data.m_openedFilePath = previous;
        throw;
    }
    m_data.m_projectTemplateSource.clear();
    // A refusal has left by the throw above, so these flags change after a completed open.
    m_data.m_projectOpened = true;
    m_data.m_unsavedNewProject = false;
}

namespace {

// The file's text and its parsed copy are gone once the budget stands: their pages go back to the
// system instead of staying in the process's heap. Walking every arena of the heap takes a few
// milliseconds, so it runs on a pool thread and the open does not wait for it; one walk at a time.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    static std::atomic<bool> running{false};
    // The exchange tests and claims the flag in one step, so two calls cannot both start a walk. A
    // call during a walk is dropped, not queued.
    if (running.exchange(true)) return;
    QThreadPool::globalInstance()->start([] {
        malloc_trim(0);
        running = false;
    });
#endif
}

}  // namespace

void ProjectFileCommands::OpenCurrentProject() {
    // The hook has to run the open before it returns and let OperationAborted pass:
    // OpenProjectWithDialog catches it to put the old path back, and otherwise marks the project
    // as opened right after this call.
    if (m_aroundOpen) {
        m_aroundOpen([this] { OpenCurrentProjectNow(); });
        return;
    }
    OpenCurrentProjectNow();
}

void ProjectFileCommands::OpenCurrentProjectNow() {
    if (m_openDialog) m_openDialog->accept();
    // Without an m_viewState hook the budget table counts as shown and no switch is made.
    if (m_viewState && m_viewState() != kViewBudgetTable && m_returnToBudgetTable) m_returnToBudgetTable();
    ReadProjectFile(m_data.m_openedFilePath);
    // Placed after ReadProjectFile has returned: its local text and parsed copy must be destroyed
    // before their memory can be given back.
    ReturnFreedMemory();
    // Taken after the read, which for a damaged file has changed m_openedFilePath to the recovery
    // path; the next save then proposes that new file.
    m_data.m_projectFilePath = m_data.m_openedFilePath;
    ShowBudgetName();
    if (m_hideProgress) m_hideProgress();
    RenewTitle();
}

void ProjectFileCommands::OnOpenProject() {
    if (m_data.m_modified) {
        int answer = 0;
        if (m_savePrompt) {
            answer = m_savePrompt();
        } else {
            CTipsDlg prompt(TIPS_SAVE_CHANGES, TIPS_BUTTONS_OK_NO_CANCEL, m_pages.mainWidget);
            prompt.DoModal();
            answer = prompt.m_result;
        }
        if (answer == IDOK) {
            SaveProjectAs();
            // Still modified means the save was cancelled or failed; going on could replace the
            // unsaved budget.
            if (m_data.m_modified) return;
        } else if (answer != IDNO) {
            return;
        }
    }
    COpneFileDlg dialog(m_pages.mainWidget, m_data, this);
    // Lets OpenCurrentProjectNow close the dialog. It is cleared below because the dialog is a
    // local and the pointer would outlive it.
    m_openDialog = &dialog;
    if (m_runOpenDialog)
        m_runOpenDialog(dialog);
    else
        dialog.DoModal();
    m_openDialog = nullptr;
}

// ---- pages ----------------------------------------------------------------------------------------

void ProjectFileCommands::SaveSettings() {
    // The table page's own setting goes before the stored one, which serves when there is no
    // table.
    const bool showLoss = m_pages.table ? m_pages.table->m_showLoss : m_data.m_showLoss;
    m_data.SaveSettings(m_data.m_showLr, showLoss ? 1 : 0);
}

void ProjectFileCommands::RenewTitle() {
    if (m_renewTitle)
        m_renewTitle();
    else if (m_pages.table)
        SendMessage(m_pages.table, WM_TABLE_COMMAND, 0, TABLE_CMD_SET_TITLE);
}

void ProjectFileCommands::ShowBudgetName() {
    if (m_pages.itemPane) m_pages.itemPane->ShowCurrentBudgetName();
}

void ProjectFileCommands::WriteTableTitle() {
    if (m_pages.table && m_pages.table->m_grid)
        m_pages.table->m_grid->Cell(0, 1).SetText(m_data.m_projectTitle);
}

void ProjectFileCommands::ResetBillTitles() {
    CDetailListDlg* bills = m_pages.billList;
    // The three grids are reset together or not at all, since each is passed by reference and must
    // exist.
    if (bills && bills->m_auxGrid && bills->m_mainGrid && bills->m_detailGrid)
        ResetBillTitleCells(*bills->m_auxGrid, *bills->m_mainGrid, *bills->m_detailGrid);
}
