/*
 * Drives the start page as a user would, by clicking templates, recent projects and buttons, and
 * checks what that leaves in the shared CAppData, in the page's widgets and in the settings file.
 * The fixture ties page, item pane and data to recorders: m_messages takes window messages, m_main
 * takes calls to the main dialog, and a prompt runner notes each question and answers it from
 * m_answer. A test that needs entries in the template or recent lists adds them before it calls
 * Show, which fills the trees from those lists.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "grid/CGridCell.h"
#include "library/CAddListDlg.h"
#include "library/CItemDlg.h"
#include "platform/IniFile.h"
#include "skin/Skin.h"
#include "tests/library/ItemGridLines.h"
#include "tests/library/StartPageFixture.h"

namespace {

// An unreadable file and an empty one both give an empty array, so a caller that compares two
// reads must first make sure that there was something to read.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StartPage : public ::testing::Test {
protected:
    // The pointers and the prompt runner are set before a test first shows the page, so a question
    // is answered by m_answer at once and no dialog waits for input.
    void SetUp() override {
        m_data.m_mainDlg = &m_main;
        m_page = std::make_unique<CAddListDlg>(nullptr, m_data);
        m_pane = std::make_unique<CItemDlg>(nullptr, m_data);
        m_page->m_itemPane = m_pane.get();
        m_page->m_mainWindow = &m_messages;
        m_page->m_promptRunner = [this](int kind, int) {
            m_prompts.push_back(kind);
            return m_answer;
        };
    }
    // The chooser is set through a free function and so outlives the fixture; an empty one keeps a
    // test's lambda from answering menus in later tests.
    void TearDown() override { SetPopupMenuChooser({}); }

    // Delivers what the page posted while opening, so that the checks see the finished state. The
    // expected geometries in these tests belong to this 1366 x 900 area.
    void Show() {
        m_page->ShowStartPanel(QRect(0, 0, 1366, 900));
        DeliverPosted();
    }
    // Reads the top level only, and trims because node texts may be padded with spaces.
    QStringList Texts(QTreeWidget* tree) const {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) out.append(tree->topLevelItem(i)->text(0).trimmed());
        return out;
    }
    // Right-clicks a node and chooses "删除".
    void Delete(QTreeWidget* tree, int row) {
        // Takes the first entry by its place, not by its text, so a new entry above it would
        // change what these tests choose. An empty menu gives a null action, as if the user had
        // dismissed it.
        SetPopupMenuChooser([](QMenu* menu, const QPoint&) { return menu->actions().value(0); });
        m_page->OnTreeContextMenu(tree, tree->topLevelItem(row), QPoint(10, 10));
        DeliverPosted();
    }
    QString Caption(const QString& name) const {
        return "正在预览——" + name + "（模板可在开始预算后编辑）";
    }

    // Members are destroyed in reverse order, so the two widgets go before the data, the home and
    // the recorders they point to.
    CAppData m_data;
    TemplateHome m_home{m_data};
    FakeMainWindow m_main;
    MessageLog m_messages;
    std::unique_ptr<CAddListDlg> m_page;
    std::unique_ptr<CItemDlg> m_pane;
    std::vector<int> m_prompts;
    // The answer for the next prompt: 1 accepts, 2 cancels. A test may change it between two
    // steps.
    int m_answer = 1;
};

TEST_F(StartPage, ShowsTemplatesRecentProjectsAndAPreviewOfTemplateZero) {
    m_home.AddOwn("我的模板一.xml");
    m_home.AddOwn("一个名字很长很长的自己的模板文件.oml");
    // Four entries, of which two have a name to show: the empty string and a bare ".zov" are
    // skipped. 乙, added with false, is still listed here, although the template chooser drops such
    // an entry.
    m_data.m_recentProjects = {m_home.AddProject("甲.zov"), m_home.AddProject("乙.zov", false), "", ".zov"};
    // A number other than 0, so that the check below proves that showing the page goes back to
    // template 0.
    m_data.m_currentTemplate = 5;
    Show();

    EXPECT_EQ(m_data.m_currentTemplate, 0);
    // The page greets the project, a new one here, whatever template it previews.
    EXPECT_EQ(m_page->Caption()->text(), Caption("（未保存）"));
    EXPECT_EQ(Texts(m_page->SystemTree()).size(), 12);
    EXPECT_EQ(m_page->SystemTree()->currentItem(), m_page->SystemTree()->topLevelItem(0));
    // Own templates are listed without their extension, and a name stops at 15 characters: the
    // second one has 16 and loses its 件.
    EXPECT_EQ(Texts(m_page->OwnTree()), QStringList({"我的模板一", "一个名字很长很长的自己的模板文"}));
    EXPECT_EQ(Texts(m_page->RecentTree()), QStringList({"乙", "甲"}));  // newest first; empty names skipped
    EXPECT_FALSE(m_page->NextPageButton()->isVisibleTo(m_page.get()));
    EXPECT_EQ(m_page->OwnTree()->geometry(), QRect(207, 345, 163, 60));
    EXPECT_LE(m_page->SystemTree()->geometry().bottom(), 345);
    EXPECT_EQ(m_page->geometry(), QRect(98, 142, 1172, 683));

    // The preview: item 1 of the library in the item grid, its materials in the material grid.
    ASSERT_GT(m_data.m_libraryItems.size(), 1);
    // The page opens on item 1, not on item 0, so the library needs at least two items for this
    // test.
    const LibraryItem& item = m_data.m_libraryItems[1];
    EXPECT_EQ(m_page->ItemGrid()->Cell(2, 2).GetText(), item.name);
    EXPECT_EQ(m_page->ItemGrid()->Cell(1, 1).GetText(), "工艺类");
    EXPECT_TRUE(m_page->ItemGrid()->Cell(2, 2).GetLocked());
    const int lines = int(item.auxiliaryMaterials.size() + item.mainMaterials.size());
    ASSERT_GT(lines, 0);
    EXPECT_FALSE(m_page->MaterialGrid()->Cell(2, 2).GetText().isEmpty());
    // Material lines start at row 2 under the header in row 1, so with 3 lines they fill rows 2 to
    // 4, and the row after them, 5, carries this image.
    EXPECT_EQ(m_page->MaterialGrid()->Cell(2 + lines, 11).GetImage(), "carNo");
    EXPECT_EQ(m_page->MaterialGrid()->Cell(1, 2).GetText(), "材料名称");
    EXPECT_EQ(m_page->PreviewTree()->currentItem()->text(0).trimmed(), item.name);
    // The pane's budget button is the one disabled.
    EXPECT_FALSE(m_pane->PageButton(1002)->isEnabled());
}

TEST_F(StartPage, ChoosingTemplatesPreviewsThemAndAFailedLoadKeepsThePreview) {
    // The twelve system templates hold places 0 to 11 of the template list, so this one becomes
    // number 12 and the broken one after it number 13.
    const QString own = m_home.AddOwn("我的.xml", 2);
    const QString broken = JoinPath(m_data.m_dataDir, "坏的.xml");
    m_data.m_templateFiles.append(broken);  // listed, but no file
    Show();

    m_page->OnSystemTemplateClicked(m_page->SystemTree()->topLevelItem(3));
    EXPECT_EQ(m_data.m_currentTemplate, 3);
    EXPECT_EQ(m_page->Caption()->text(), Caption("上海模板"));
    m_page->OnOwnTemplateClicked(m_page->OwnTree()->topLevelItem(0));
    EXPECT_EQ(m_data.m_currentTemplate, 12);
    EXPECT_EQ(m_page->Caption()->text(), Caption("我的"));
    // Kept to prove that the failed load below leaves the grid as it was, not only the number and
    // the caption.
    const QString shownItem = m_page->ItemGrid()->Cell(2, 2).GetText();

    m_page->OnOwnTemplateClicked(m_page->OwnTree()->topLevelItem(1));
    EXPECT_EQ(m_data.m_currentTemplate, 12);
    EXPECT_EQ(m_page->Caption()->text(), Caption("我的"));
    EXPECT_EQ(m_page->ItemGrid()->Cell(2, 2).GetText(), shownItem);
    EXPECT_FALSE(m_home.notices.isEmpty());  // the loader's own message
    (void)own;
}

TEST_F(StartPage, PreviewFollowsTheClickedItemTheFirstIncluded) {
    Show();
    QTreeWidget* tree = m_page->PreviewTree();
    auto click = [&](QTreeWidgetItem* node) {
        // A node under a closed parent has no visible rectangle, so the parent is opened and the
        // node scrolled into view before the click point is worked out. The click goes to the
        // viewport, which is where a tree receives its mouse events.
        if (node->parent()) node->parent()->setExpanded(true);
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        DeliverPosted();
    };
    ASSERT_GT(tree->topLevelItem(1)->childCount(), 0);
    // Item 0 is the first node under the first trade; the page opens on item 1.
    for (QTreeWidgetItem* node : {tree->topLevelItem(1)->child(0), tree->topLevelItem(0)->child(0)}) {
        click(node);
        // The node carries the index of its library item in the user role of column 0.
        const int index = node->data(0, Qt::UserRole).toInt();
        EXPECT_EQ(m_page->m_previewItem, index);
        EXPECT_EQ(m_page->ItemGrid()->Cell(2, 2).GetText(), m_data.m_libraryItems[index].name);
    }
    EXPECT_EQ(m_page->m_previewItem, 0);
    ASSERT_FALSE(m_data.m_libraryItems[0].auxiliaryMaterials.isEmpty());
    // Auxiliary materials come before main ones, so the first of them stands in the first material
    // row.
    EXPECT_EQ(m_page->MaterialGrid()->Cell(2, 2).GetText(), m_data.m_libraryItems[0].auxiliaryMaterials[0].name);
}

// A long description is read in whole lines: its row grows, and the grid scrolls to it.
TEST_F(StartPage, PreviewRowsHoldTheirWrappedTexts) {
    Show();
    m_page->show();
    // Changes the loaded items in memory only; the click that follows must draw the grid anew from
    // them.
    for (LibraryItem& item : m_data.m_libraryItems) item.desc = LongDescription();
    m_page->OnPreviewNodeClicked(m_page->PreviewTree()->topLevelItem(1)->child(0));
    DeliverPosted();
    ASSERT_EQ(m_page->ItemGrid()->Cell(5, 2).GetText(), LongDescription());
    EXPECT_EQ(ItemGridCutTexts(*m_page->ItemGrid()), QStringList());
}

TEST_F(StartPage, PagingThroughOwnTemplates) {
    // These paths name no files, which is enough here, as listing a template does not need its
    // file. With the twelve system templates they take places 12 to 34.
    for (int i = 0; i < 23; ++i) m_data.m_templateFiles.append(JoinPath(m_data.m_dataDir, QString("t%1.xml").arg(i)));
    Show();  // 35 entries
    EXPECT_TRUE(m_page->NextPageButton()->isVisibleTo(m_page.get()));
    EXPECT_FALSE(m_page->PreviousPageButton()->isEnabled());
    EXPECT_EQ(m_page->OwnTree()->topLevelItemCount(), 11);
    m_page->NextPageButton()->click();
    m_page->NextPageButton()->click();
    // A page holds 11 templates, so the pages start at 12, 23 and 34, and the last one shows t22
    // alone.
    EXPECT_EQ(m_page->m_firstOwnTemplate, 34);
    EXPECT_EQ(Texts(m_page->OwnTree()), QStringList({"t22"}));
    EXPECT_FALSE(m_page->NextPageButton()->isEnabled());
    // A click on a disabled button does nothing, so the page start must stay at 34.
    m_page->NextPageButton()->click();
    EXPECT_EQ(m_page->m_firstOwnTemplate, 34);
    // Going back subtracts a whole page, 34 - 11 = 23, which is the middle page and so leaves both
    // buttons enabled.
    m_page->PreviousPageButton()->click();
    EXPECT_EQ(m_page->m_firstOwnTemplate, 23);
    EXPECT_TRUE(m_page->NextPageButton()->isEnabled());
    EXPECT_TRUE(m_page->PreviousPageButton()->isEnabled());
}

TEST_F(StartPage, DeletingAnOwnTemplateAsksRemovesTheFileAndSavesTheList) {
    const QString first = m_home.AddOwn("一.xml");
    const QString second = m_home.AddOwn("二.OML");
    Show();

    m_answer = 2;  // Cancel
    Delete(m_page->OwnTree(), 1);
    // The question comes before anything is touched: after Cancel the file and all 14 entries, 12
    // system and 2 own, are still there.
    EXPECT_EQ(m_prompts, (std::vector<int>{3}));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(m_data.m_templateFiles.size(), 14);

    m_answer = 1;
    Delete(m_page->OwnTree(), 1);  // the last: the one before it is loaded
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(m_data.m_templateFiles.size(), 13);
    EXPECT_EQ(m_data.m_currentTemplate, 12);
    EXPECT_EQ(m_page->Caption()->text(), Caption("一"));
    EXPECT_EQ(Texts(m_page->OwnTree()), QStringList({"一"}));
    const CIniFile ini(m_data.SettingsFilePath());
    // Own templates are saved under keys that start at 1, while the count covers the system ones
    // as well: 12 + 1 = 13.
    EXPECT_EQ(ini.GetString("savecfg", "1"), first);
    EXPECT_EQ(ini.GetString("currentcfg", "count"), "13");

    // Row 0 is template 12, so the one before it is the system template 11.
    Delete(m_page->OwnTree(), 0);  // the only own template: the last system template is loaded
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_EQ(m_data.m_currentTemplate, 11);
    EXPECT_EQ(m_page->Caption()->text(), Caption("浙江模板"));
    EXPECT_EQ(m_page->OwnTree()->topLevelItemCount(), 0);
}

TEST_F(StartPage, ATemplateThatMustNotBeDeletedIsRefusedBeforeAnyQuestion) {
    const QString outside = JoinPath(m_home.m_home.path(), "外面.xml");
    QFile::copy(m_data.SystemTemplatePath(1), outside);
    // The second case lies in the data folder but bears the file name of a system template; the
    // first lies outside that folder.
    const QString systemNamed = QFileInfo(m_data.SystemTemplatePath(9)).fileName();
    for (const QString& path : {outside, JoinPath(m_data.m_dataDir, systemNamed)}) {
        SCOPED_TRACE(path.toStdString());
        // QFile::copy does not overwrite, so in the first round the file copied above simply
        // stays.
        QFile::copy(m_data.SystemTemplatePath(1), path);
        // Drops the entry of the round before, so that row 0 of the own tree is the path under
        // test in both rounds.
        m_data.m_templateFiles = m_data.m_templateFiles.mid(0, kSystemTemplateCount);
        m_data.m_templateFiles.append(path);
        m_data.SaveSettings(1, 1);
        const QByteArray settings = ReadAll(m_data.SettingsFilePath());
        // Without the path in the saved file, the comparison at the end of the round could not
        // show that the entry was kept.
        ASSERT_TRUE(settings.contains(path.toUtf8()));
        const QStringList list = m_data.m_templateFiles;
        Show();
        // Cleared after Show, so that the exact comparison below sees nothing but what the
        // deletion reported.
        m_home.notices.clear();
        m_prompts.clear();

        Delete(m_page->OwnTree(), 0);
        EXPECT_TRUE(m_prompts.empty());
        EXPECT_EQ(m_home.notices, QStringList({"该模板不能删除"}));
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_EQ(m_data.m_templateFiles, list);
        EXPECT_EQ(Texts(m_page->OwnTree()).size(), 1);
        EXPECT_EQ(ReadAll(m_data.SettingsFilePath()), settings);
    }
}

TEST_F(StartPage, AnEntryWhoseFileIsGoneLeavesTheList) {
    const QString gone = JoinPath(m_data.m_dataDir, "没了.xml");
    m_data.m_templateFiles.append(gone);
    Show();
    // The question is still asked although there is no file to remove, and accepting it takes the
    // entry off the list.
    Delete(m_page->OwnTree(), 0);
    EXPECT_EQ(m_prompts, (std::vector<int>{3}));
    EXPECT_EQ(m_data.m_templateFiles.size(), 12);
}

TEST_F(StartPage, RecentEntriesOpenAndLeaveTheListByTheirPath) {
    const QString a = m_home.AddProject("甲.zov");
    const QString b = m_home.AddProject("乙.zov");
    m_data.m_recentProjects = {a, b};
    Show();
    // The tree shows the newest first, so row 1 is 甲, the first entry of the list.
    m_page->OnRecentDoubleClicked(m_page->RecentTree()->topLevelItem(1));
    EXPECT_EQ(m_data.m_openedFilePath, a);
    EXPECT_EQ(m_main.calls, QStringList({"open-current"}));
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].msg, WM_SHOW_BUDGET_TABLE);

    Delete(m_page->RecentTree(), 0);  // 乙
    EXPECT_EQ(m_data.m_recentProjects, QStringList({a}));
    // Unlike an own template, a recent project only leaves the list; its file stays on disk.
    EXPECT_TRUE(QFile::exists(b));
    EXPECT_EQ(Texts(m_page->RecentTree()), QStringList({"甲"}));
    // A node whose path is no longer listed does nothing.
    m_data.m_recentProjects.clear();
    // The tree still shows 甲 while the list is already empty. Entries are looked up by path, so
    // neither the deletion nor the double-click finds one, and the call count stays at 1.
    Delete(m_page->RecentTree(), 0);
    m_page->OnRecentDoubleClicked(m_page->RecentTree()->topLevelItem(0));
    EXPECT_EQ(m_main.calls.size(), 1);
}

TEST_F(StartPage, NextStartsTheBudgetWithTheChosenLibrary) {
    Show();
    m_page->OnSystemTemplateClicked(m_page->SystemTree()->topLevelItem(2));
    m_page->NextButton()->click();
    EXPECT_EQ(m_messages.messages.back().msg, WM_SHOW_BUDGET_TABLE);
    EXPECT_EQ(m_pane->PageButton(1002)->text(), "当前预算：（未保存）");
    // The pane's tree must come from the library of template 2 chosen above, so its first node is
    // compared with the loaded items.
    EXPECT_EQ(m_pane->CategoryTree()->topLevelItem(0)->text(0).trimmed(), m_data.m_libraryItems[0].projectName);
}

TEST_F(StartPage, AResizeOnlyPlacesThePageAndAReplacedTemplateZeroRefreshesThePreview) {
    m_home.AddOwn("我的.xml", 2);
    Show();
    m_page->OnOwnTemplateClicked(m_page->OwnTree()->topLevelItem(0));
    m_page->PlacePage(QRect(0, 0, 1000, 700));
    EXPECT_EQ(m_data.m_currentTemplate, 12);
    EXPECT_EQ(m_page->Caption()->text(), Caption("我的"));
    // The page is centred even if it is wider than the area: (1000 - 1172) / 2 + 1 = -85, just as
    // (1366 - 1172) / 2 + 1 = 98 at the usual size.
    EXPECT_EQ(m_page->geometry().topLeft(), QPoint(-85, 93));

    // Item 3 serves as a marker: it stays if nothing is refreshed and goes back to 1, the item the
    // page opens on, if the preview is rebuilt.
    m_page->m_previewItem = 3;
    m_page->OnTemplateReplaced();  // not template 0 on show: nothing
    EXPECT_EQ(m_page->m_previewItem, 3);
    m_page->OnSystemTemplateClicked(m_page->SystemTree()->topLevelItem(0));
    m_page->m_previewItem = 3;
    m_page->show();
    m_page->OnTemplateReplaced();
    EXPECT_EQ(m_page->m_previewItem, 1);
}

TEST_F(StartPage, HeaderFieldsResetToLabels) {
    m_page->m_headerFields[0] = "某工程";
    m_page->m_headerFields[2] = "张三";
    m_page->ResetProjectHeaderLabels();
    // The first of the nine fields goes back to the default project name and the other eight
    // become empty.
    EXPECT_EQ(m_page->GetProjectHeaderValues(), QStringList({"新工程", "", "", "", "", "", "", "", ""}));
}

}  // namespace
