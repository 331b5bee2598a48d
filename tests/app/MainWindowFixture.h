#pragma once

// A main window built in-process in a fresh home, with every modal step answered by the fixture:
// the save prompt answers `promptAnswer`, the template chooser only counts its runs, a save
// clears the modified flag only when `saveClears` is set, and no progress strip starts.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <memory>
#include <vector>

#include "app/CTarvelloDlg.h"
#include "app/ProgressStrip.h"
#include "core/CAppData.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "prompts/PromptResult.h"
#include "table/CTableDlg.h"
#include "tests/support/TempHome.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace main_window_test {

// The data object's document state as a fresh program has it.
inline void ResetDocumentState() {
    CAppData& d = g_appData;
    d.m_modified = 0;
    d.m_gridReady = CAppData().m_gridReady;
    d.m_projectTotal = d.m_projectCost = d.m_laborTotal = d.m_laborCost = d.m_buildingArea = 0;
    d.m_pendingOperation = PENDING_NONE;
    d.m_account.clear();
    d.m_templateLoaded = false;
    d.m_currentTemplate = 0;
    d.m_templateFiles.clear();
    d.m_templateProjects.clear();
    d.m_showChooserAtStart = true;
    d.m_openedFilePath.clear();
    d.m_projectFilePath.clear();
    d.m_profitRateSet = false;
    d.m_templateEditable = true;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetDocumentState(); }
    void TearDown() override {
        window.reset();
        ResetDocumentState();
    }

    CTarvelloDlg& Make(const QString& commandLine = {}) {
        window = std::make_unique<CTarvelloDlg>(commandLine);
        CTarvelloDlg& w = *window;
        w.m_pageHooks.prompt = [this](int kind, int buttons) {
            prompts.push_back({kind, buttons});
            return promptAnswer;
        };
        w.m_pageHooks.runTemplateChooser = [this] {
            ++chooserRuns;
            return 0;
        };
        w.m_projectFiles.saveProject = [this] {
            ++saves;
            if (saveClears) g_appData.m_modified = 0;
        };
        w.m_projectFiles.openCurrentProject = [this] { opened.push_back(g_appData.m_openedFilePath); };
        w.Strip().m_startProgram = [](const QString&, const QStringList&, qint64*) { return false; };
        return w;
    }

    // Two rooms, each with one priced item; the budget is modified.
    void BuildBudget(int rooms = 2);

    TempHome home;
    std::unique_ptr<CTarvelloDlg> window;
    std::vector<std::pair<int, int>> prompts;
    int promptAnswer = IDOK;
    bool saveClears = true;
    int saves = 0;
    int chooserRuns = 0;
    QStringList opened;
};

}  // namespace main_window_test

#include "table/RoomInput.h"

namespace main_window_test {

inline LibraryItem PricedItem(const QString& name) {
    LibraryItem item;
    item.name = name;
    item.kind = QStringLiteral("木工");
    item.projectName = QStringLiteral("木作");
    item.unit = QStringLiteral("平方米");
    item.main = 10;
    item.laborcost = 5;
    QuantityFormula line;
    line.Area = 1;
    item.amounts = {line};
    item.currentAmount = line;
    item.amountSlots[0] = 0;
    return item;
}

inline void MainWindowFixture::BuildBudget(int rooms) {
    CTableDlg& t = *window->TablePage();
    g_appData.m_gridReady = 1;
    for (int i = 0; i < rooms; ++i) {
        t.AddEditedRoom(MeasuredRoom(QStringLiteral("卧室%1").arg(i + 1), 4, 3, 2.8, 0));
        t.m_currentItem = PricedItem(QStringLiteral("吊顶%1").arg(i + 1));
        t.AddItemRow(t.RowCount() - 1 + BudgetTable::kFirstRow, 1);
    }
    g_appData.m_modified = 1;
}

}  // namespace main_window_test
