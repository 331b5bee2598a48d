/*
 * Runs PrintCurrentList on the bill-list page and checks which of its three bills is printed. Each
 * grid gets its own marker text, and the recorded body is searched for it, so printing the wrong
 * bill can't go unnoticed. When the budget table is showing, the command first calls back to the
 * item pane, whose message to ListPageHost brings up the list page; only then is the bill chosen.
 * A separate test covers how BillListPageGrids decides that a bill is shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/print/BillListPageGrids.h"
#include "app/print/PrintCurrentList.h"
#include "core/WindowMessages.h"
#include "library/CItemDlg.h"
#include "tests/app/PrintTestSupport.h"

using namespace print_test;

namespace {

// Stands for the main window: shows the bill-list page for WM_SHOW_LIST_PAGE as the main window
// does (list page 1, 2, 3 -> view 0, 1, 2).
class ListPageHost : public CMessageTarget {
public:
    // Keeps a reference only, so the page must outlive the host.
    explicit ListPageHost(CDetailListDlg& page) : m_page(page) {}
    MsgResult OnMessage(unsigned msg, MsgWParam, MsgLParam lParam) override {
        // The list page number in lParam counts from 1 and the view mode from 0: page 1 gives view
        // 0, the detailed bill. Other messages are ignored and answered with 0.
        if (msg == WM_SHOW_LIST_PAGE) {
            ++listPagesShown;
            m_page.m_viewMode = static_cast<int>(lParam) - 1;
            m_page.ShowListPage();
        }
        return 0;
    }
    int listPagesShown = 0;

private:
    CDetailListDlg& m_page;
};

// Each bill says which it is in its first item row, column 4.
const char* Marker(BillKind kind) {
    switch (kind) {
        case BillKind::AuxList:
            return "AUX";
        case BillKind::MainList:
            return "MAIN";
        case BillKind::DetailBill:
            break;
    }
    return "DETAIL";
}

}  // namespace

struct CurrentListCase {
    const char* name;
    // 1 is the budget table, 2 the bill-list page.
    int viewState;
    std::vector<BillKind> visible;  // the grids visible within the page before the command
    // Empty when no bill is shown; then nothing may reach the output.
    std::optional<BillKind> printed;
};

class PrintCurrentListCases : public ::testing::TestWithParam<CurrentListCase> {};

TEST_P(PrintCurrentListCases, PrintsTheFirstShownBill) {
    const CurrentListCase& c = GetParam();
    BillPage page;
    ListPageHost host(*page.page);
    CItemDlg itemPane(nullptr, page.data);
    itemPane.m_mainWindow = &host;
    for (BillKind kind : {BillKind::DetailBill, BillKind::AuxList, BillKind::MainList}) {
        FillBill(page.Grid(kind), kind, 3);
        page.Grid(kind).Cell(kFirstItemRow, 4).SetText(QString::fromLatin1(Marker(kind)));
        // Set on each grid separately, so cases can have two bills visible at once or none, which
        // shows the order of choice.
        page.Grid(kind).setVisible(std::find(c.visible.begin(), c.visible.end(), kind) != c.visible.end());
    }
    // On the budget table the bill-list page is hidden, its last view still set in it.
    page.page->setVisible(c.viewState != 1);

    BillListPageGrids lists(*page.page);
    RecordingOutput out;
    // The callback is the item pane's real click handler; it reaches the host through
    // m_mainWindow, set above.
    const std::optional<BillKind> printed = PrintCurrentList(
        lists, c.viewState, [&itemPane] { itemPane.OnBnClickedProjectList(); }, QStringLiteral("翠湖花园"),
        out);

    EXPECT_EQ(printed, c.printed);
    // The list page is requested once from the budget table, and not at all when it is already
    // showing.
    EXPECT_EQ(host.listPagesShown, c.viewState == 1 ? 1 : 0);
    if (!c.printed) {
        EXPECT_TRUE(out.printed.empty());
        return;
    }
    ASSERT_EQ(out.printed.size(), 2u);
    // Entry 0 is the cover. The body keeps the bill's row numbers, so the marker is still in row
    // 6, column 4.
    const GridModel& body = out.printed[1].model;
    EXPECT_EQ(body.text(kFirstItemRow, 4), QString::fromLatin1(Marker(*c.printed)));
    EXPECT_EQ(body.pageSetup().headerText, QStringLiteral("翠湖花园"));
    if (c.viewState == 1) {
        EXPECT_EQ(page.page->m_viewMode, LIST_VIEW_DETAIL_BILL);
        EXPECT_TRUE(lists.IsShown(BillKind::DetailBill));
    }
}

// With several bills visible the order is auxiliary list, detailed bill, main list. From the
// budget table the detailed bill is printed even if the auxiliary list was left visible, because
// the list page is switched to it first.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintCurrentListCases,
    ::testing::Values(
        CurrentListCase{"budgetTableShowsTheDetailBillFirst", 1, {BillKind::AuxList}, BillKind::DetailBill},
        CurrentListCase{"budgetTableWithNothingShownYet", 1, {}, BillKind::DetailBill},
        CurrentListCase{"auxListShown", 2, {BillKind::AuxList}, BillKind::AuxList},
        CurrentListCase{"detailBillShown", 2, {BillKind::DetailBill}, BillKind::DetailBill},
        CurrentListCase{"mainListShown", 2, {BillKind::MainList}, BillKind::MainList},
        CurrentListCase{
            "auxListBeforeDetailBill", 2, {BillKind::DetailBill, BillKind::AuxList}, BillKind::AuxList},
        CurrentListCase{
            "detailBillBeforeMainList", 2, {BillKind::MainList, BillKind::DetailBill}, BillKind::DetailBill},
        CurrentListCase{"noneShown", 2, {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// "Shown" is asked of the page, so a page that is not on any screen still has a shown bill.
TEST(BillListPageGrids, ShownMeansVisibleWithinThePage) {
    BillPage page;
    page.Show(LIST_VIEW_MAIN_MATERIALS);
    // Hiding the window makes isVisible() false for every widget inside it, so that call alone
    // couldn't tell which bill is shown.
    page.main.hide();
    BillListPageGrids lists(*page.page);
    EXPECT_FALSE(page.page->m_mainGrid->isVisible());
    EXPECT_TRUE(lists.IsShown(BillKind::MainList));
    EXPECT_FALSE(lists.IsShown(BillKind::DetailBill));
    EXPECT_FALSE(lists.IsShown(BillKind::AuxList));
    // Compares addresses: the caller must get the page's own grid, not a copy.
    EXPECT_EQ(&lists.Grid(BillKind::MainList), page.page->m_mainGrid);
}
