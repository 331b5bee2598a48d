/*
 * Checks the dialog that offers templates and recent projects, by running DoModal with a hook in
 * place of its event loop. DoModal first resets the data and fills the trees, then calls the hook,
 * where the tests look at the dialog and click in it, and last returns the hook's result. Choices
 * act on the shared CAppData and the item pane at once, so they can be checked after DoModal
 * whatever it returned.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

#include "library/CChooseTempDlg.h"
#include "library/CItemDlg.h"
#include "prompts/PromptResult.h"
#include "tests/library/StartPageFixture.h"
#include "tests/support/EmptyBands.h"

namespace {

class Chooser : public ::testing::Test {
protected:
    void SetUp() override {
        m_data.m_mainDlg = &m_main;
        m_pane = std::make_unique<CItemDlg>(nullptr, m_data);
        m_chooser = std::make_unique<CChooseTempDlg>(nullptr, m_data);
        // The pane is the one that a loaded template or project must refresh, so it is linked
        // before a dialog runs.
        m_chooser->m_itemPane = m_pane.get();
    }
    QStringList Texts(QTreeWidget* tree) const {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) out.append(tree->topLevelItem(i)->text(0).trimmed());
        return out;
    }

    CAppData m_data;
    TemplateHome m_home{m_data};
    FakeMainWindow m_main;
    std::unique_ptr<CItemDlg> m_pane;
    std::unique_ptr<CChooseTempDlg> m_chooser;
};

TEST_F(Chooser, ListsExistingRecentProjectsNewestFirstAndLoadsTheClickedOnesTemplate) {
    const QString a = m_home.AddProject("A.zov");
    const QString b = m_home.AddProject("B.zov", false);
    const QString c = m_home.AddProject("C.zov");
    // Of these four, the empty entry and B, which was added with false, are dropped from the saved
    // list itself, leaving A and C. The tree then shows them in reverse, C first.
    m_data.m_recentProjects = {a, b, "", c};
    // An old path and a template other than 0, so that the checks in the hook prove the reset to a
    // new, unsaved project.
    m_data.m_projectFilePath = "/old/project.zov";
    m_data.m_currentTemplate = 4;
    m_chooser->m_modalHook = [&](CChooseTempDlg& dlg) {
        EXPECT_EQ(Texts(dlg.RecentTree()), QStringList({c, a}));
        EXPECT_EQ(m_data.m_recentProjects, QStringList({a, c}));
        EXPECT_EQ(m_data.m_currentTemplate, 0);
        EXPECT_TRUE(m_data.m_projectFilePath.isEmpty());
        EXPECT_EQ(m_data.m_projectTitle, "新工程");
        EXPECT_EQ(dlg.SystemTree()->topLevelItemCount(), 12);
        dlg.OnRecentClicked(dlg.RecentTree()->topLevelItem(0));
        return IDCANCEL;
    };
    EXPECT_EQ(m_chooser->DoModal(), IDCANCEL);
    // The first call comes from opening the dialog, the second from the click. Cancel does not
    // take the loading back.
    EXPECT_EQ(m_main.calls, QStringList({"table", "load:" + c}));
    EXPECT_EQ(m_data.m_openedFilePath, c);
    EXPECT_EQ(m_pane->PageButton(1002)->text(), "当前预算：（未保存）");
}

TEST_F(Chooser, SystemTemplateClickLoadsItAndNextCloses) {
    m_chooser->m_modalHook = [&](CChooseTempDlg& dlg) {
        const QString defaultText = m_data.m_defaultTemplateText;
        dlg.OnSystemTemplateClicked(dlg.SystemTree()->topLevelItem(1));
        EXPECT_EQ(m_data.m_currentTemplate, 1);
        // A second data object loads the same file on its own and gives the values to compare
        // with.
        CAppData expected;
        expected.m_currentTemplate = 1;
        EXPECT_TRUE(expected.LoadTemplate(m_data.m_templateFiles[1]));
        EXPECT_EQ(m_data.m_libraryItems.size(), expected.m_libraryItems.size());
        // The size check above does not stop the test if it fails, so the loop ends at the shorter
        // list.
        for (qsizetype i = 0; i < std::min(expected.m_libraryItems.size(), m_data.m_libraryItems.size()); ++i)
            EXPECT_EQ(m_data.m_libraryItems[i].laborcost, expected.m_libraryItems[i].laborcost);
        EXPECT_EQ(m_data.m_defaultTemplateText, defaultText);  // template 0 was the one loaded before
        EXPECT_EQ(m_pane->CategoryTree()->topLevelItem(0)->text(0).trimmed(), m_data.m_libraryItems[0].projectName);
        // The tick must reach the data as "1" once the dialog is left with Next.
        dlg.DontAskCheck()->setChecked(true);
        dlg.OnNextButton();
        return dlg.result();  // set by done()
    };
    EXPECT_EQ(m_chooser->DoModal(), IDOK);
    EXPECT_EQ(m_data.m_openChooseTemp, "1");
    EXPECT_EQ(m_main.calls, QStringList({"table", "table"}));
}

TEST_F(Chooser, EachRunStartsAtTheDefaultTemplateAndShowsTheSavedTick) {
    m_data.m_openChooseTemp = "1";
    m_chooser->m_modalHook = [&](CChooseTempDlg& dlg) {
        EXPECT_TRUE(dlg.DontAskCheck()->isChecked());
        EXPECT_EQ(dlg.SystemTree()->currentItem(), dlg.SystemTree()->topLevelItem(0));
        dlg.OnSystemTemplateClicked(dlg.SystemTree()->topLevelItem(5));
        return IDCANCEL;
    };
    m_chooser->DoModal();
    // The template clicked before Cancel stays loaded; only the next run goes back to template 0.
    EXPECT_EQ(m_data.m_currentTemplate, 5);
    m_chooser->m_modalHook = [&](CChooseTempDlg&) { return IDCANCEL; };
    m_chooser->DoModal();
    EXPECT_EQ(m_data.m_currentTemplate, 0);
    EXPECT_EQ(m_data.m_openChooseTemp, "1");
}

// The trees, the button and the box fill the dialog from top to bottom with ordinary margins.
TEST_F(Chooser, LeavesNoEmptyBand) {
    m_chooser->m_modalHook = [](CChooseTempDlg& dlg) {
        EXPECT_EQ(dlg.width(), 646);
        EXPECT_LE(LargestEmptyBand(dlg), 40);
        EXPECT_LE(dlg.SystemTree()->y(), 25);
        return IDCANCEL;
    };
    // The checks stand in the hook, so they run only because DoModal calls it.
    m_chooser->DoModal();
}

}  // namespace
