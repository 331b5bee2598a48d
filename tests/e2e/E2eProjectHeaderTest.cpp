// The project header typed into the bills belongs to its project, through the real main window:
// taken from the first moment a budget is on screen, saved with the project, shown again when it
// is opened, cleared by 新建 and never carried over into another project, on screen or on a
// printed cover.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <functional>

#include "app/ProjectFileCommands.h"
#include "app/print/BillListPageGrids.h"
#include "app/print/PrintCurrentList.h"
#include "bills/CDetailListDlg.h"
#include "library/CAddListDlg.h"
#include "library/CItemDlg.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "prompts/PromptResult.h"
#include "tests/app/PrintTestSupport.h"
#include "tests/e2e/E2eFixture.h"
#include "tests/e2e/E2eHeaderSteps.h"
#include "tests/support/SampleProject.h"

namespace {

using namespace e2e;

constexpr int kProjectListButton = 1003;  // the item pane's 工程清单

class E2eProjectHeader : public E2eFixture {
protected:
    CDetailListDlg& ShowDetailedBill() {
        Click(window->ItemPane()->PageButton(kProjectListButton));
        EXPECT_EQ(window->CurrentViewState(), VIEW_LIST_PAGE);
        return *window->ListPage();
    }

    // The cover that the window's 打印 prints for the bill on screen.
    GridModel PrintedCover() {
        CTarvelloDlg& w = *window;
        print_test::RecordingOutput out;
        w.m_pageHooks.print = [&] {
            BillListPageGrids grids(*w.ListPage());
            PrintCurrentList(
                grids, w.CurrentViewState(), [&] { w.ItemPane()->OnBnClickedProjectList(); },
                w.StartPage()->m_headerFields[0], out);
        };
        Click(w.Button(IDC_PRINT));
        w.m_pageHooks.print = nullptr;
        if (out.printed.empty() || out.printed.front().part != BillPrintPart::Cover) {
            ADD_FAILURE() << "no cover printed";
            return {};
        }
        return out.printed.front().model;
    }
};

// Right after the start page's 下一步, before any room: the name and the header typed into the
// detailed bill are every bill's, are saved, and come back in all three bills in the next session.
TEST_F(E2eProjectHeader, TheHeaderTypedRightAfterTheStartPageIsKept) {
    projectFile = JoinPath(home.documents(), QStringLiteral("阳光小区.zov"));
    HeaderValues typed;
    ValueOf(typed, HeaderSlot::Name) = QStringLiteral("阳光小区");
    ValueOf(typed, HeaderSlot::Address) = QStringLiteral("北路1号");
    ValueOf(typed, HeaderSlot::Customer) = QStringLiteral("李先生");
    ValueOf(typed, HeaderSlot::Model) = QStringLiteral("三室两厅");
    ValueOf(typed, HeaderSlot::Area) = QStringLiteral("98.5");

    CTarvelloDlg& w = Open();
    ChooseDefaultTemplateAndStart();
    ASSERT_EQ(w.TablePage()->RowCount(), 0);
    CDetailListDlg& lists = ShowDetailedBill();
    TypeHeader(lists, typed);
    ExpectBillsShow(lists, typed);
    EXPECT_EQ(g_appData.m_modified, 1) << "typed header values ask to be saved";
    EXPECT_TRUE(w.TablePage()->m_grid->Model().text(0, 1).startsWith(QStringLiteral("阳光小区")));

    Click(w.Button(IDC_SAVE));
    ASSERT_TRUE(QFileInfo(projectFile).isFile());
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(prompts.empty());
    window.reset();

    CTarvelloDlg& again = Open();
    OpenThroughOpenCommand(again);
    ASSERT_EQ(again.CurrentViewState(), VIEW_BUDGET_TABLE);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
    ExpectBillsShow(*again.ListPage(), typed);
    EXPECT_TRUE(again.TablePage()->m_grid->Model().text(0, 1).startsWith(QStringLiteral("阳光小区")));
}

// Every way a budget comes on screen leaves its bills ready for typing: a header value typed
// into the detailed bill right afterwards is every bill's and marks the budget modified.
TEST_F(E2eProjectHeader, EveryWayABudgetComesOnScreenTakesTypingAtOnce) {
    const QString sample = JoinPath(home.documents(), QStringLiteral("样本.zov"));
    const QString refused = JoinPath(home.documents(), QStringLiteral("旧版.zov"));
    const QString damaged = JoinPath(home.documents(), QStringLiteral("损坏.zov"));
    SampleProjectOptions options;
    options.rows = 12;
    ASSERT_TRUE(WriteSampleProject(sample, options));
    // A file of an older program version: refused before anything of the budget changes.
    ASSERT_TRUE(WriteTextFile(refused, QStringLiteral("<fileZov><root>\n</root></fileZov>\n")));
    // A byte that is not UTF-8 in the customer's name: read in part, with a notice.
    QByteArray bytes = EncodeTextBytes(SampleProjectText(options));
    bytes.replace(QByteArray("王先生"), QByteArray("王\xff"));
    QFile damagedFile(damaged);
    ASSERT_TRUE(damagedFile.open(QIODevice::WriteOnly) && damagedFile.write(bytes) == bytes.size());
    damagedFile.close();

    struct Path {
        const char* name;
        std::function<void()> take;
        int notices;
    };
    const auto openFile = [this](const QString& path) {
        return [this, path] {
            projectFile = path;
            OpenThroughOpenCommand(*window);
        };
    };
    const Path paths[] = {
        {"start page 下一步", [this] { ChooseDefaultTemplateAndStart(); }, 0},
        {"新建 and the template chooser", [this] { NewThroughChooser(*window); }, 0},
        {"open", openFile(sample), 0},
        {"refused open", openFile(refused), 1},
        {"damaged open", openFile(damaged), 1},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        if (window) {
            g_appData.m_modified = 0;
            window->close();
            window.reset();
        }
        main_window_test::ResetDocumentState();
        notices.clear();
        CTarvelloDlg& w = Open();
        path.take();
        EXPECT_EQ(notices.size(), path.notices) << notices.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(w.CurrentViewState(), VIEW_BUDGET_TABLE);
        g_appData.m_modified = 0;

        HeaderValues typed;
        ValueOf(typed, HeaderSlot::Address) = QStringLiteral("北路9号");
        TypeHeader(ShowDetailedBill(), typed);
        const BillHeaderCell address = FindBillHeaderCell(BillKind::MainList, QStringLiteral("项目地址:"));
        EXPECT_EQ(w.ListPage()->m_mainGrid->Model().text(address.row, address.col),
                  QStringLiteral("项目地址:北路9号"));
        EXPECT_EQ(g_appData.m_modified, 1);
    }
}

// 设计师 and 造价员 go with their project: saved in its head, cleared by 新建, each opened file's
// own (bare labels for a file without them), on screen and on the printed cover.
TEST_F(E2eProjectHeader, DesignerAndEstimatorStayWithTheirProject) {
    const QString first = JoinPath(home.documents(), QStringLiteral("甲.zov"));
    const QString other = JoinPath(home.documents(), QStringLiteral("乙.zov"));
    const QString without = JoinPath(home.documents(), QStringLiteral("丙.zov"));
    SampleProjectOptions otherOptions;
    otherOptions.rows = 12;
    otherOptions.projectName = QStringLiteral("乙工程");
    otherOptions.designer = QStringLiteral("赵工");
    otherOptions.costClerk = QStringLiteral("钱工");
    ASSERT_TRUE(WriteSampleProject(other, otherOptions));
    SampleProjectOptions withoutOptions;
    withoutOptions.rows = 12;
    withoutOptions.projectName = QStringLiteral("丙工程");
    ASSERT_TRUE(WriteSampleProject(without, withoutOptions));

    struct Names {
        const char* designer;
        const char* costClerk;
    };
    const auto expectNames = [&](const Names& names, const char* when) {
        SCOPED_TRACE(when);
        CDetailListDlg& lists = *window->ListPage();
        for (CGrid1* bill : {lists.m_detailGrid, lists.m_auxGrid, lists.m_mainGrid}) {
            const BillKind kind = bill == lists.m_detailGrid ? BillKind::DetailBill
                                  : bill == lists.m_auxGrid  ? BillKind::AuxList
                                                             : BillKind::MainList;
            const BillHeaderCell designer = FindBillHeaderCell(kind, QStringLiteral("设计师:"));
            const BillHeaderCell costClerk = FindBillHeaderCell(kind, QStringLiteral("造价员:"));
            EXPECT_EQ(bill->Model().text(designer.row, designer.col),
                      QStringLiteral("设计师:") + QString::fromUtf8(names.designer));
            EXPECT_EQ(bill->Model().text(costClerk.row, costClerk.col),
                      QStringLiteral("造价员:") + QString::fromUtf8(names.costClerk));
        }
        const GridModel cover = PrintedCover();
        EXPECT_EQ(CoverValue(cover, QStringLiteral("设计师:")), QString::fromUtf8(names.designer));
        EXPECT_EQ(CoverValue(cover, QStringLiteral("造价员:")), QString::fromUtf8(names.costClerk));
    };

    CTarvelloDlg& w = Open();
    projectFile = without;
    OpenThroughOpenCommand(w);
    ASSERT_EQ(w.TablePage()->RowCount(), withoutOptions.rows);
    CDetailListDlg& lists = ShowDetailedBill();
    expectNames({"", ""}, "a file without names");

    HeaderValues typed;
    ValueOf(typed, HeaderSlot::Designer) = QStringLiteral("王 工");
    ValueOf(typed, HeaderSlot::CostClerk) = QStringLiteral("孙工");
    TypeHeader(lists, typed);
    expectNames({"王工", "孙工"}, "typed, blanks dropped");
    EXPECT_EQ(g_appData.m_modified, 1);
    projectFile = first;
    Click(w.Button(IDC_SAVE));
    QString saved;
    ASSERT_TRUE(ReadTextFile(first, saved));
    // The head keeps its nine elements; the two names are its writer and contact phone.
    EXPECT_TRUE(saved.contains(QStringLiteral("\n      <writer> 王工 </writer>\t\t\t\t\t\t")))
        << saved.left(700).toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("\n      <contactphone> 孙工 </contactphone>\t\t\t\t\t\t")));

    NewThroughChooser(w);
    ASSERT_EQ(w.TablePage()->RowCount(), 0);
    Click(w.ItemPane()->PageButton(kProjectListButton));
    expectNames({"", ""}, "新建");

    projectFile = other;
    OpenThroughOpenCommand(w);
    ASSERT_EQ(w.TablePage()->RowCount(), otherOptions.rows);
    Click(w.ItemPane()->PageButton(kProjectListButton));
    expectNames({"赵工", "钱工"}, "another project");

    projectFile = without;
    OpenThroughOpenCommand(w);
    Click(w.ItemPane()->PageButton(kProjectListButton));
    expectNames({"", ""}, "a file without names again");

    projectFile = first;
    OpenThroughOpenCommand(w);
    Click(w.ItemPane()->PageButton(kProjectListButton));
    expectNames({"王工", "孙工"}, "the first project reopened");
    EXPECT_TRUE(prompts.empty()) << "every project was saved before leaving it";
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
