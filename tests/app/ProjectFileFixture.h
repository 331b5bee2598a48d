/*
 * Runs project saves and opens with no user present: the pages and the commands share the one
 * CAppData inside b, and the callbacks put on the commands answer from fields of the environment.
 * A test sets savePath, openPath or promptAnswer, runs a command, then reads notices,
 * proposedPaths and titleRenewals to see what was asked and said. Two environments may be alive
 * together, but they must end in reverse order, because each hands the notice handler back to the
 * one it found.
 */
#pragma once

// A budget page with the start page, the bill-list page and the project-file commands around
// it, in a temporary home; file dialogs, prompts and notices are answered by the test.

#include <QDir>
#include <QFile>
#include <QStringList>

#include "app/ProjectFileCommands.h"
#include "bills/CDetailListDlg.h"
#include "core/TemplateFormat.h"
#include "library/CAddListDlg.h"
#include "library/CItemDlg.h"
#include "platform/Notice.h"
#include "platform/OperationAborted.h"
#include "platform/TextFile.h"
#include "prompts/PromptResult.h"
#include "tests/support/TempHome.h"
#include "tests/table/BudgetFixture.h"

namespace project_test {

using budget_test::BudgetPage;

// A small library of two items in two trades.
inline QList<LibraryItem> SmallLibrary() {
    LibraryItem a =
        budget_test::MakeItem("墙面乳胶漆", "油漆", "油漆工程", {.aux = 18, .auxProfit = 0.1, .labor = 12});
    LibraryItem b =
        budget_test::MakeItem("地砖铺贴", "泥工", "泥工工程", {.main = 80, .profit = 0.1, .labor = 35});
    MaterialLine paint;
    paint.serial = "M1";
    paint.name = "乳胶漆";
    paint.classify = "辅材";
    paint.unit = "桶";
    paint.price = 320;
    paint.num = 0.05;
    a.auxiliaryMaterials = {paint};
    MaterialLine tile;
    tile.serial = "Z1";
    tile.name = "地砖";
    tile.classify = "主材";
    tile.unit = "片";
    tile.price = 45;
    tile.num = 4;
    b.mainMaterials = {tile};
    return {a, b};
}

inline QByteArray ReadBytes(const QString& path) {
    // A file that cannot be opened reads like an empty one, so a caller that needs it to exist
    // must check for that itself.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ProjectEnv {
public:
    ProjectEnv()
        : start(nullptr, b.data),
          bills(nullptr, b.data),
          items(nullptr, b.data),
          commands(b.data, {b.page.get(), &items, &start, &bills, nullptr}) {
        b.data.m_dataDir = home.documents() + "/Tarvello";
        QDir().mkpath(b.data.m_dataDir);
        b.data.m_programDir = home.path();
        b.data.m_resDir = home.path() + "/res";
        QDir().mkpath(b.data.m_resDir);
        b.data.m_pageSize = "A4";
        b.data.m_pageOrientation = "Vertical";
        b.data.m_pageMarginLeft = b.data.m_pageMarginRight = "18";
        b.data.m_pageMarginTop = b.data.m_pageMarginBottom = "19";
        b.data.m_libraryItems = SmallLibrary();
        b.data.m_roomNames = RoomTypeNamesInCodeOrder();
        b.data.m_defaultRoomNames = RoomTypeNamesInCodeOrder();
        // The same two pairs that SmallLibrary gives its items; a test that swaps in a library of
        // other trades replaces this list too.
        b.data.m_templateProjects = {{"油漆", "油漆工程"}, {"泥工", "泥工工程"}};
        start.ResetProjectHeaderLabels();
        commands.m_saveFileDialog = [this](const QString& proposed) {
            proposedPaths.push_back(proposed);
            return savePath;
        };
        commands.m_openFileDialog = [this](const QString&) { return openPath; };
        commands.m_savePrompt = [this] { return promptAnswer; };
        commands.m_renewTitle = [this] { ++titleRenewals; };
        // The handler captures this, so it must not outlive the environment; the destructor puts
        // the earlier one back.
        previousHandler =
            SetNoticeHandler([this](const QString& text, const QString&) { notices.push_back(text); });
    }
    ~ProjectEnv() { SetNoticeHandler(previousHandler); }

    QString Path(const QString& name) const { return home.path() + "/" + name; }

    bool SaveTo(const QString& path) {
        savePath = path;
        return commands.SaveProjectAs();
    }
    // Runs a command as the message layer would: an abort ends it.
    bool Open(const QString& path) {
        return RunGuarded([&] { commands.ReadProjectFile(path); });
    }

    // Declaration order is construction order: the pages take b.data and the commands take the
    // pages, so b must stand before them.
    TempHome home;
    BudgetPage b;
    CAddListDlg start;
    CDetailListDlg bills;
    CItemDlg items;
    ProjectFileCommands commands;
    QString savePath;
    QString openPath;
    int promptAnswer = IDNO;
    int titleRenewals = 0;
    QStringList notices;
    QStringList proposedPaths;
    NoticeHandler previousHandler;
};

}  // namespace project_test
