// The project body and room-list readers applied to a budget page: a table of body texts and
// the budget each must give, the room-list cases, and damaged input.

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <random>

#include "core/WindowMessages.h"
#include "platform/Notice.h"
#include "platform/ReadLimits.h"
#include "platform/TextFile.h"
#include "table/ProjectBody.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/TempHome.h"
#include "tests/table/BudgetFixture.h"

using namespace budget_test;

namespace {

// A body as the writer lays it out, with room and construction lines filled in by the cases.
QString Room(const QString& attrs, const QString& children = {}) {
    // The end tag is written here, so a case that needs a room without one has to spell the
    // element out. The overloads that take a name and numbers come from the fixture and make a
    // room directly.
    return "\n      <room " + attrs + ">" + children + "\n      </room>";
}
// An empty brand selects the default attributes below; a given one replaces all of them, so it
// must list each value the case relies on. The materials go inside the brand element, where the
// reader looks for them.
QString Construction(const QString& name, const QString& kind, const QString& brand = {},
                     const QString& materials = {}) {
    const QString b =
        brand.isEmpty()
            ? QStringLiteral(
                  "unit=\"m\" num=\"2.000\"  loss=\"5.00%\" main=\"10.000\" profit=\"10.00%\" "
                  "auxiliary=\"4.000\" auxprofit=\"10.00%\" laborcost=\"6.000\" laborprofit=\"20.00%\"")
            : brand;
    return "\n         <construction name=\"" + name + "\" desc=\"d\" kind=\"" + kind +
           "\">\n           <brand " + b + ">" + materials +
           "\n           </brand>\n         </construction>";
}
// The head used by most cases: the box is ticked, and a profit of 0 leaves no rate override, so a
// case that uses it checks rooms and rows without a budget-wide rate.
const QString kHead = "\n      <5g bCheck=\"1\"/>\n      <rate Profit=\"0\" Loss=\"0\"/>";

// The check receives the parsed body besides the page, because whether the text was damaged is
// recorded on the body.
struct BodyCase {
    const char* name;
    QString body;
    // Checks on the page after reading.
    std::function<void(BudgetPage&, const ProjectBody&)> check;
};

// 水电 appears twice with different project names, first as 水电工程 and third as 水电改造. That lets the
// trades case see which pair was picked, so the order and the duplicate must both stay.
QList<ProjectKindEntry> Trades() {
    return {{"水电", "水电工程"}, {"泥工", "泥工工程"}, {"水电", "水电改造"}, {"木工", "木工工程"}};
}

// The rows of `body` one by one, as the page adds them, fitted as each is added.
void AddRowByRow(BudgetPage& b, const ProjectBody& body) {
    // This is the slow reference that bulk loading is compared with. It clears the page first and
    // expects a body whose trades are already assigned, since it copies the items as they stand.
    b.page->ResetBudget();
    for (const ProjectRoom& room : body.rooms) {
        b.data.m_buildingArea += room.geometry.area;
        b.page->AddRoomRow(room.geometry);
        for (const ConstructionItem& item : room.items) {
            // AddItemRow receives no item: it takes the one in the scratch row, so that has to be
            // filled before the call. The row passed is the last one in the grid; with one room
            // and no items it equals kFirstRow.
            b.data.m_scratchRow.construction = item;
            b.page->AddItemRow(b.Rows() + BudgetTable::kFirstRow - 1, ADD_ROW_KEEP_QUANTITY);
        }
    }
    b.page->UpdateSummary();
}

// Follows the order of opening a project: parse, assign trades, load. The trade list must be on
// the page before AssignTrades reads it. The copy handed back through parsed is taken last, so it
// carries the assigned trades.
void Load(BudgetPage& b, const QString& text, ProjectBody* parsed = nullptr) {
    b.data.m_templateProjects = Trades();
    ProjectBody body = ParseProjectBody(text);
    AssignTrades(body, b.data.m_templateProjects);
    b.page->LoadProjectBody(body);
    if (parsed) *parsed = body;
}

}  // namespace

TEST(ProjectBodyReader, TableOfBodies) {
    // Neither door has a name and their sizes differ, so a case can check both the numbering and
    // which size went to which door.
    const QString twoDoors =
        "\n           <door long=\"0.90\" width=\"2.00\" />\n           <door long=\"0.80\" width=\"2.10\" "
        "/>";
    const std::vector<BodyCase> cases = {
        // Without a rate element (a damaged file), never the rate of the budget shown before.
        {"no box or rate element and no rows: no rate",
         Room("name=\"客厅\" long=\"4.00\" width=\"3.00\" height=\"2.80\" checkType=\"1\""),
         [](BudgetPage& b, const ProjectBody&) {
             // The page begins this case with a rate of 12 set, so these two checks show that
             // loading clears it. The area is 4.00 x 3.00 = 12.
             EXPECT_FALSE(b.data.m_profitRateSet);
             EXPECT_EQ(b.data.m_profitRate, "0");
             EXPECT_EQ(b.Rows(), 1);
             EXPECT_DOUBLE_EQ(b.data.m_buildingArea, 12.0);
         }},
        {"no rate element: the one rate the rows' priced parts carry, a typed part aside",
         Room("name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"",
              Construction(
                  "a", "泥工",
                  "unit=\"m\" num=\"2.000\"  loss=\"0.00%\" main=\"10.000\" profit=\"12.50%\" "
                  "auxiliary=\"4.000\" auxprofit=\"12.50%\" laborcost=\"6.000\" laborprofit=\"0.00%\"") +
                  Construction("b", "水电",
                               "unit=\"m\" num=\"1.000\"  loss=\"0.00%\" main=\"3.000\" profit=\"12.50%\" "
                               "auxiliary=\"0.000\" auxprofit=\"12.50%\" laborcost=\"2.000\" "
                               "laborprofit=\"12.50%\"")),
         [](BudgetPage& b, const ProjectBody&) {
             // Both main parts, both auxiliary parts and the second labour part carry 12.50%. The
             // first labour part has 0.00% and is the one set aside, so 12.5 is still taken as the
             // common rate.
             EXPECT_TRUE(b.data.m_profitRateSet);
             EXPECT_EQ(b.data.m_profitRate, "12.5");
         }},
        {"no rate element and rows of several rates: no rate",
         Room("name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"",
              Construction(
                  "a", "泥工",
                  "unit=\"m\" num=\"2.000\"  loss=\"0.00%\" main=\"10.000\" profit=\"8.00%\" "
                  "auxiliary=\"4.000\" auxprofit=\"15.00%\" laborcost=\"6.000\" laborprofit=\"20.00%\"")),
         [](BudgetPage& b, const ProjectBody&) {
             // With 8, 15 and 20 percent on the three parts of one item there is no common rate to
             // take over, so the override stays off and its text goes back to 0.
             EXPECT_FALSE(b.data.m_profitRateSet);
             EXPECT_EQ(b.data.m_profitRate, "0");
         }},
        {"mode 2 rounds the floor area to the nearest whole",
         kHead + Room("name=\"卧室\" long=\"5.10\" width=\"3.92\" height=\"2.80\" checkType=\"2\""),
         [](BudgetPage& b, const ProjectBody&) {
             // 5.10 x 3.92 = 19.992, which rounds to 20. The building area adds up the rounded
             // value, not the raw product.
             EXPECT_DOUBLE_EQ(b.Row(0).room.area, 20.0);
             EXPECT_DOUBLE_EQ(b.data.m_buildingArea, 20.0);
         }},
        {"an unknown mode measures as length x width",
         kHead + Room("name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"5\""),
         [](BudgetPage& b, const ProjectBody&) {
             // For 2 by 3 with height 2.5 the area is 2 x 3 = 6, the perimeter 2 x (2 + 3) = 10
             // and the wall area 10 x 2.5 = 25.
             EXPECT_DOUBLE_EQ(b.Row(0).room.area, 6.0);
             EXPECT_DOUBLE_EQ(b.Row(0).room.perimeter, 10.0);
             EXPECT_DOUBLE_EQ(b.Row(0).room.wallArea, 25.0);
         }},
        {"mode 0 carries area and perimeter",
         kHead + Room("name=\"A\" long=\"15.50\" width=\"16.00\" height=\"2.50\" checkType=\"0\""),
         [](BudgetPage& b, const ProjectBody&) {
             // In this mode the long attribute holds the area and the width attribute the
             // perimeter, so neither may be multiplied with the other.
             EXPECT_DOUBLE_EQ(b.Row(0).room.area, 15.5);
             EXPECT_DOUBLE_EQ(b.Row(0).room.perimeter, 16.0);
         }},
        {"unnamed doors count from 1; a named door after them keeps its own name",
         kHead + Room("name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"",
                      twoDoors + "\n           <door doorName=\"入户门\" long=\"1.00\" width=\"2.20\" />" +
                          "\n           <window long=\"1.50\" width=\"1.20\" />"),
         [](BudgetPage& b, const ProjectBody&) {
             // In a project body an opening's long attribute is its width and its width attribute
             // its height: the second door, long 0.80 and width 2.10, becomes 0.8 wide and 2.1
             // high. The window's area is 1.5 x 1.2 = 1.8.
             const RoomGeometry& r = b.Row(0).room;
             ASSERT_EQ(r.doors.size(), 3);
             EXPECT_EQ(r.doors[0].name, "门1");
             EXPECT_EQ(r.doors[1].name, "门2");
             EXPECT_EQ(r.doors[2].name, "入户门");
             EXPECT_DOUBLE_EQ(r.doors[1].width, 0.8);
             EXPECT_DOUBLE_EQ(r.doors[1].height, 2.1);
             ASSERT_EQ(r.windows.size(), 1);
             EXPECT_EQ(r.windows[0].name, "窗1");
             EXPECT_DOUBLE_EQ(r.windows[0].area, 1.8);
         }},
        {"trades: the remembered pair, the last pair of a kind, and the previous trade for an unknown kind",
         kHead +
             Room("name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"",
                  Construction("a", "泥工") + Construction("b", "水电") + Construction("c", "油漆")) +
             Room("name=\"B\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"",
                  Construction("d", "水电")),
         [](BudgetPage& b, const ProjectBody&) {
             // Two rooms and four items make six rows. Item a takes the 泥工 pair. For b the pair
             // last used does not fit, so the last 水电 pair is taken, and c with its unlisted kind
             // keeps that trade. Room B starts over at the first pair, which is why d gets the
             // other 水电 name.
             ASSERT_EQ(b.Rows(), 6);
             EXPECT_EQ(b.Row(1).construction.projectName, "泥工工程");
             // 水电 and the unknown kind stand in one run after 泥工; both carry 水电改造.
             EXPECT_EQ(b.Row(2).construction.name, "b");
             EXPECT_EQ(b.Row(2).construction.projectName, "水电改造");
             EXPECT_EQ(b.Row(3).construction.projectName, "水电改造");
             // A new room starts at the first pair, which has the kind.
             EXPECT_EQ(b.Row(5).construction.projectName, "水电工程");
         }},
        {"rows keep quantity and rates; a rate element with a profit of 10 sets the override",
         "\n      <5g bCheck=\"0\"/>\n      <rate Profit=\"10\"  Loss=\"0\"/>" +
             Room("name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"",
                  Construction("a", "泥工",
                               "unit=\"m\" num=\"7.500\"  loss=\"5.00%\" main=\"120.000\" profit=\"0.00%\" "
                               "auxiliary=\"4.000\" "
                               "auxprofit=\"10.00%\" laborcost=\"6.000\" laborprofit=\"20.00%\"")),
         [](BudgetPage& b, const ProjectBody&) {
             // The rate in the file replaces the 12 the page started with. It does not overwrite
             // the item's own rates: a profit of 0.00% stays 0 beside an override of 10. Percent
             // texts are kept as fractions, so 5.00% becomes 0.05.
             EXPECT_TRUE(b.data.m_profitRateSet);
             EXPECT_EQ(b.data.m_profitRate, "10");
             const ConstructionItem& c = b.Row(1).construction;
             EXPECT_DOUBLE_EQ(c.num, 7.5);
             EXPECT_DOUBLE_EQ(c.profit, 0.0);
             EXPECT_DOUBLE_EQ(c.auxprofit, 0.1);
             EXPECT_DOUBLE_EQ(c.laborprofit, 0.2);
             EXPECT_DOUBLE_EQ(c.loss, 0.05);
         }},
        {"a profit of 0 clears the override", "\n      <rate Profit=\"0\" Loss=\"0\"/>",
         [](BudgetPage& b, const ProjectBody&) {
             EXPECT_FALSE(b.data.m_profitRateSet);
             EXPECT_EQ(b.data.m_profitRate, "0");
         }},
        {"materials: lists by classify, name over id, pack values, entities undone",
         kHead + Room("name=\"A &amp;lt; B\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"",
                      Construction("say &quot;hi&quot; &lt;", "泥工", {},
                                   "\n             <mt kind=\"0\" serial=\"M1\" id=\"水泥\" "
                                   "classify=\"主材\" model=\"\" unit=\"袋\" "
                                   "pack_unit=\"包\" price=\"25.500000\" num=\"3.000000\" "
                                   "pack_num=\"50.000000\" brand=\"海&gt;\" desc=\"\" />"
                                   "\n             <mt kind=\"1\" serial=\"M2\" name=\"沙\" id=\"x\" "
                                   "classify=\"辅材\" unit=\"袋\" />")),
         [](BudgetPage& b, const ProjectBody&) {
             // Entities are undone once: &amp;lt; becomes &lt; and must not go on to become a bare
             // bracket.
             EXPECT_EQ(b.Row(0).room.name, "A &lt; B");
             const ConstructionItem& c = b.Row(1).construction;
             EXPECT_EQ(c.name, "say \"hi\" <");
             // The classify text decides the list, one material going to each. The first line has
             // no name attribute, so its id serves as the name; the second has both, and the name
             // 沙 wins over the id x.
             ASSERT_EQ(c.mainMaterials.size(), 1);
             ASSERT_EQ(c.auxiliaryMaterials.size(), 1);
             const MaterialLine& m = c.mainMaterials[0];
             EXPECT_EQ(m.name, "水泥");
             EXPECT_EQ(m.pack_unit, "包");
             EXPECT_DOUBLE_EQ(m.pack_num, 50.0);
             EXPECT_DOUBLE_EQ(m.price, 25.5);
             EXPECT_EQ(m.brand, "海>");
             EXPECT_EQ(c.auxiliaryMaterials[0].name, "沙");
             EXPECT_EQ(c.auxiliaryMaterials[0].kind, "1");
         }},
        {"a construction's unit and numbers come from its brand tag, not from a later element",
         kHead + Room("name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"",
                      "\n         <construction name=\"a\" desc=\"d\" kind=\"泥工\">\n           <brand "
                      "num=\"3.000\">"
                      "\n           </brand>\n         </construction>" +
                          Construction("b", "泥工")),
         [](BudgetPage& b, const ProjectBody&) {
             // The first brand tag holds nothing but num. A search running past the end of that
             // tag would find the unit m and the main price 10 of item b, so an empty unit and a
             // price of 0 show that it stops in time.
             const ConstructionItem& c = b.Row(1).construction;
             EXPECT_EQ(c.unit, "");
             EXPECT_DOUBLE_EQ(c.main, 0.0);
             EXPECT_DOUBLE_EQ(c.num, 3.0);
         }},
        {"a room without its end tag ends at the next room",
         kHead + "\n      <room name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\">" +
             Construction("a", "泥工") +
             Room("name=\"B\" long=\"1.00\" width=\"1.00\" height=\"2.50\" checkType=\"1\"", twoDoors),
         [](BudgetPage& b, const ProjectBody& body) {
             // The rows are room A, its item a and room B. The doors stand after the start of B,
             // so A must have none even though it was not closed.
             EXPECT_TRUE(body.damaged);
             ASSERT_EQ(b.Rows(), 3);
             EXPECT_TRUE(b.Row(0).room.doors.isEmpty());
             EXPECT_EQ(b.Row(2).room.doors.size(), 2);
         }},
        {"a construction without its end ends at the next construction",
         kHead + Room("name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"",
                      "\n         <construction name=\"a\" desc=\"d\" kind=\"泥工\">" +
                          Construction("b", "泥工")),
         [](BudgetPage& b, const ProjectBody& body) {
             // Item a has no brand of its own, so its unit stays empty instead of borrowing the m
             // of item b. Both items are kept, and the body is marked as damaged.
             EXPECT_TRUE(body.damaged);
             ASSERT_EQ(b.Rows(), 3);
             EXPECT_EQ(b.Row(1).construction.unit, "");
             EXPECT_EQ(b.Row(2).construction.unit, "m");
         }},
        {"numbers that are not finite or beyond 10^7 read as 0",
         kHead + Room("name=\"A\" long=\"nan\" width=\"1e30\" height=\"-inf\" checkType=\"1\"", twoDoors),
         [](BudgetPage& b, const ProjectBody& body) {
             // Each of the three bad numbers becomes 0 and the room itself is kept; the damaged
             // flag is what tells the caller that values were dropped.
             EXPECT_TRUE(body.damaged);
             EXPECT_DOUBLE_EQ(b.Row(0).room.length, 0.0);
             EXPECT_DOUBLE_EQ(b.Row(0).room.width, 0.0);
             EXPECT_DOUBLE_EQ(b.Row(0).room.height, 0.0);
         }},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new page, filled with settings that differ from what loading should
        // leave: precision 4, a rate of 12 that is set, and a pending operation. A value the load
        // forgets to reset then shows up in the checks below.
        BudgetPage b;
        b.data.m_precision = 4;
        b.data.m_profitRate = "12";
        b.data.m_profitRateSet = true;
        b.data.m_pendingOperation = 2;
        ProjectBody parsed;
        Load(b, c.body, &parsed);
        EXPECT_EQ(b.data.m_precision, 2);
        EXPECT_EQ(b.data.m_gridReady, 1);
        c.check(b, parsed);
        // Runs for each case after its own check, so a case need not repeat the comparison of
        // totals and grids.
        ExpectConsistent(b);
    }
}

TEST(ProjectBodyReader, ReplacesWhatWasThereAndKeepsTheSurchargeRule) {
    BudgetPage b;
    b.AddRoom(Room("旧房间", 3, 3));
    b.AddItem(0, MakeItem("旧", "泥工", "泥工工程", {.labor = 50}));
    // The precondition of this test: the old priced item has ticked the box by itself, before any
    // project is read.
    ASSERT_TRUE(b.page->m_hardwareChecked);
    const QString body =
        kHead + Room("name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"",
                     Construction("a", "泥工"));
    Load(b, body);
    ASSERT_EQ(b.Rows(), 2);
    EXPECT_EQ(b.Row(0).room.name, "A");
    EXPECT_TRUE(b.page->m_hardwareChecked);
    // With the box ticked, the project total is the one room's total plus 371.88. The old item's
    // labour of 50 must not be left in it.
    EXPECT_NEAR(b.data.m_projectTotal, b.Row(0).total + 371.88, 0.01);
    ExpectConsistent(b);

    // A box stored ticked over an empty budget shows a total of 0, as the surcharge rule has it.
    Load(b, kHead);
    EXPECT_EQ(b.Rows(), 0);
    EXPECT_DOUBLE_EQ(b.data.m_projectTotal, 0.0);
    ExpectConsistent(b);
}

TEST(ProjectBodyReader, StopsAtTheStopFlagKeepingTheRowsRead) {
    BudgetPage b;
    int rooms = 0;
    const QString text = kHead +
                         Room("name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"") +
                         Room("name=\"B\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"");
    ProjectBody body = ParseProjectBody(text);
    ASSERT_EQ(body.rooms.size(), 2);
    // LoadProjectBody does not return before it is done, so the flag has to be raised from inside
    // it. The title callback does so on its first call; later calls only count on.
    b.page->m_onTitleChanged = [&] {
        if (++rooms == 1) b.data.m_exportState = 1;
    };
    b.page->LoadProjectBody(body);
    EXPECT_GE(b.Rows(), 1);
    EXPECT_LT(b.Rows(), 2 + 1);
    ExpectConsistent(b);
}

// Opening a project places each row read without scanning its room and fits the row heights
// once at the end; the grids must come out as adding the rows one by one through AddItemRow
// makes them, also when a room's trades come back after another (rows go into the earlier run)
// and when texts wrap over several lines.
TEST(ProjectBodyReader, OpeningGivesTheGridsThatAddingRowByRowGives) {
    // The name is long enough to wrap in its cell, which makes the rows that use it taller than
    // the others.
    const QString longName = QStringLiteral("很长的项目名称会在格子里折成好几行显示出来的施工项目");
    // In the first room the kinds run 泥工, 水电, 泥工, 木工, 水电, 泥工, so three rows have to go back into
    // an earlier run. The second room has no items, which puts two room rows next to each other.
    const QString body =
        kHead +
        Room("name=\"客厅\" long=\"4.00\" width=\"3.00\" height=\"2.80\" checkType=\"1\"",
             Construction("a", "泥工") + Construction(longName, "水电") + Construction("b", "泥工") +
                 Construction("c", "木工") + Construction("d", "水电") + Construction(longName, "泥工")) +
        Room("name=\"卧室\" long=\"3.00\" width=\"3.00\" height=\"2.80\" checkType=\"1\"") +
        Room("name=\"厨房\" long=\"2.00\" width=\"3.00\" height=\"2.80\" checkType=\"1\"",
             Construction("e", "木工") + Construction(longName, "木工") + Construction("f", "泥工"));

    // A trade name that wraps: the first row of its run is as tall as the name, the rest of the
    // run is not.
    const QList<ProjectKindEntry> trades = {
        {"水电", "水电工程"}, {"泥工", "泥工工程包括找平铺砖砌墙抹灰等多道工序"}, {"木工", "木工工程"}};
    // Two settings are crossed: the pending operation decides whether heights are fitted at the
    // end, and whether the page is shown decides if the grid scrolls while rows arrive.
    struct Setup {
        const char* name;
        int pending;
        bool shown;  // a shown grid scrolls to each row added
    };
    const Setup setups[] = {{"opening, hidden", PENDING_OPEN_PROJECT, false},
                            {"opening, shown", PENDING_OPEN_PROJECT, true},
                            {"other reading, hidden", PENDING_NONE, false},
                            {"other reading, shown", PENDING_NONE, true}};
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.name);
        BudgetPage opened;
        BudgetPage added;
        // Both pages get the same state, trades and size. What differs between them is then the
        // way the rows are added.
        for (BudgetPage* b : {&opened, &added}) {
            b->data.m_pendingOperation = setup.pending;
            b->data.m_templateProjects = trades;
            if (setup.shown) {
                // The window is kept low so that the twelve budget rows do not all fit on screen;
                // the check for rows still waiting to be fitted depends on that.
                b->page->resize(900, 300);
                b->page->show();
            }
        }
        // One parsed body feeds both pages, so a difference between the grids cannot come from the
        // parsing or from the choice of trades.
        ProjectBody read = ParseProjectBody(body);
        AssignTrades(read, opened.data.m_templateProjects);
        opened.page->LoadProjectBody(read);
        // Rows fitted at the end are measured only once their heights are needed: in a shown
        // table only those on screen with the last row, scrolled into view as the current one.
        const bool fittedLater = setup.pending == PENDING_OPEN_PROJECT || !setup.shown;
        if (fittedLater) {
            // These counts must be taken before the comparison further down, because its rowHeight
            // calls ask for the heights and so end the waiting.
            for (CGrid1* grid : {&opened.Table(), &opened.Bill()}) {
                int waiting = 0;
                for (int r = 0; r < grid->GetRows(); ++r) waiting += grid->Model().isRowFitPending(r) ? 1 : 0;
                if (setup.shown && grid == &opened.Table()) {
                    // Some rows off screen are still unmeasured, while the last row, which was
                    // scrolled into view, has its height. The bill grid takes the other branch
                    // even when the page is shown.
                    EXPECT_GT(waiting, 0);
                    EXPECT_FALSE(grid->Model().isRowFitPending(grid->GetRows() - 1));
                } else {
                    EXPECT_EQ(waiting, 9) << "every item row";
                }
            }
        }

        AddRowByRow(added, read);
        // AddRowByRow leaves the current cell to its caller. It is put on the last row here
        // because opening a project ends there too, and the current rows are compared below.
        added.Table().SetCurrentCell(added.Rows() + BudgetTable::kFirstRow - 1, BudgetCol::kName);

        // Three rooms with six, no and three items: 3 + 9 = 12 rows. The 9 items are the rows
        // expected to wait for fitting above.
        ASSERT_EQ(opened.Rows(), 12);
        ASSERT_EQ(added.Rows(), opened.Rows());
        for (int i = 0; i < opened.Rows(); ++i) {
            EXPECT_EQ(opened.Row(i).construction.name, added.Row(i).construction.name) << i;
            EXPECT_EQ(opened.Row(i).construction.kind, added.Row(i).construction.kind) << i;
        }
        const std::pair<CGrid1*, CGrid1*> grids[] = {{&opened.Table(), &added.Table()},
                                                     {&opened.Bill(), &added.Bill()}};
        // Guards the height comparison: if nothing wrapped, equal heights would say nothing about
        // fitting. A row more than twice the default height must turn up in at least one of the
        // two grids.
        bool sawTallRow = false;
        for (const auto& [mine, theirs] : grids) {
            const GridModel& a = mine->Model();
            const GridModel& b = theirs->Model();
            ASSERT_EQ(a.rows(), b.rows());
            ASSERT_EQ(a.cols(), b.cols());
            for (int r = 0; r < a.rows(); ++r) {
                EXPECT_EQ(a.rowHeight(r), b.rowHeight(r)) << "row " << r;
                sawTallRow |= a.rowHeight(r) > 2 * GridModel::kDefaultRowHeight;
                for (int c = 0; c < a.cols(); ++c) {
                    EXPECT_EQ(a.cell(r, c).text, b.cell(r, c).text) << r << "," << c;
                    EXPECT_EQ(a.cell(r, c).imageKey(), b.cell(r, c).imageKey()) << r << "," << c;
                    // Compares the area each cell covers, so a trade run that is merged over too
                    // few or too many rows fails even when all texts agree.
                    EXPECT_EQ(a.cellArea(r, c), b.cellArea(r, c)) << r << "," << c;
                }
            }
        }
        EXPECT_TRUE(sawTallRow);
        EXPECT_EQ(opened.Table().CurrentRow(), added.Table().CurrentRow());
        // The scroll position is compared in the one setup that fits rows while they are added to
        // a shown grid. In the others heights were still open when the table scrolled.
        if (!fittedLater) {
            EXPECT_EQ(opened.Table().verticalScrollBar()->value(),
                      added.Table().verticalScrollBar()->value());
        }
        ExpectConsistent(opened);
    }
}

namespace {

// A room of `count` rows of three trades, each row with quantities and prices of its own.
QString ManyRowsRoom(int count) {
    // The trades take turns, so neighbouring rows of the text belong to different runs and the
    // load has to regroup nearly all of them.
    const QString trades[] = {"泥工", "水电", "木工"};
    QString items;
    for (int i = 0; i < count; ++i) {
        // Row 20 gets the quantity 20 % 17 = 3, written 3.500, and the main price 140 % 101 = 39,
        // written 39.000. The pair repeats after 17 x 101 = 1717 rows, so no two of the 300 rows
        // used here share both. The percent signs before a quote are not followed by a digit, so
        // arg leaves them alone.
        const QString brand =
            QStringLiteral(
                "unit=\"m\" num=\"%1.500\" loss=\"5.00%\" main=\"%2.000\" profit=\"10.00%\" "
                "auxiliary=\"4.000\" auxprofit=\"0.00%\" laborcost=\"6.000\" laborprofit=\"20.00%\"")
                .arg(i % 17)
                .arg(i * 7 % 101);
        items += Construction(QString::number(i), trades[i % 3], brand);
    }
    return Room("name=\"大厅\" long=\"9.00\" width=\"6.00\" height=\"2.80\" checkType=\"1\"", items);
}

}  // namespace

// The surcharge rule looks at the running total after every row: a first row below zero leaves the
// total at 0 and the box clear until a later row lifts it. However a load puts off writing its
// texts, and however many threads make its rows, it must come to the totals and texts that adding
// the same rows one by one gives.
TEST(ProjectBodyReader, ALoadTotalsAsAddingRowByRowDoes) {
    // Two units at a main price of -50, with no loss, profit or other cost, make a negative total.
    // The item has to stay first in the first room, since the rule under test depends on the total
    // being below zero before later rows raise it.
    const QString belowZero = QStringLiteral(
        "unit=\"m\" num=\"2.000\"  loss=\"0.00%\" main=\"-50.000\" profit=\"0.00%\" "
        "auxiliary=\"0.000\" auxprofit=\"0.00%\" laborcost=\"0.000\" laborprofit=\"0.00%\"");
    const QString body = Room("name=\"客厅\" long=\"4.00\" width=\"3.00\" height=\"2.80\" checkType=\"1\"",
                              Construction("负", "泥工", belowZero) + Construction("a", "泥工")) +
                         Room("name=\"卧室\" long=\"3.00\" width=\"3.00\" height=\"2.80\" checkType=\"1\"",
                              Construction("b", "木工")) +
                         ManyRowsRoom(300);
    BudgetPage opened;
    BudgetPage added;
    ProjectBody read;
    Load(opened, body, &read);

    // The added page has no trade list of its own. The rows already carry their trades, because
    // Load hands back the body after assigning them.
    AddRowByRow(added, read);

    // The rooms bring 1 + 2, 1 + 1 and 1 + 300 rows, which makes 306. The assertion after it makes
    // sure that the first item really is below zero, without which the test would miss its
    // subject.
    ASSERT_EQ(opened.Rows(), 306);
    ASSERT_LT(opened.Row(1).total, 0.0);
    // EXPECT_DOUBLE_EQ allows for a difference of a few units in the last place, so a total that
    // drops or doubles even a tiny amount fails.
    EXPECT_DOUBLE_EQ(opened.data.m_projectTotal, added.data.m_projectTotal);
    EXPECT_TRUE(opened.page->m_hardwareChecked);
    EXPECT_EQ(opened.page->m_hardwareChecked, added.page->m_hardwareChecked);
    EXPECT_EQ(opened.page->m_summaryText, added.page->m_summaryText);
    // Adding row by row leaves the last item in the scratch row. Loading must leave the same one
    // there, so that the page is in the same state whichever way it was filled.
    EXPECT_EQ(opened.data.m_scratchRow.construction.name, added.data.m_scratchRow.construction.name);
    const std::pair<CGrid1*, CGrid1*> grids[] = {{&opened.Table(), &added.Table()},
                                                 {&opened.Bill(), &added.Bill()}};
    for (const auto& [mine, theirs] : grids) {
        ASSERT_EQ(mine->GetRows(), theirs->GetRows());
        for (int r = 0; r < mine->GetRows(); ++r) {
            for (int c = 0; c < mine->GetCols(); ++c)
                EXPECT_EQ(mine->Model().text(r, c), theirs->Model().text(r, c)) << r << "," << c;
        }
    }
}

// ---- room list ----------------------------------------------------------------------------------

TEST(RoomListReader, RoomsDoorsDefaultsAndClosedRooms) {
    TempHome home;
    BudgetPage b;
    b.data.m_dataDir = home.path();
    b.data.m_precision = 3;
    std::vector<int> commands;
    // Replaces the adding of default items by a record of the commands. That is why the import
    // below ends with room rows alone.
    b.page->m_applyRoomDefaults = [&](int command) { commands.push_back(command); };
    // Nothing happens without the file.
    b.page->ImportRoomsFile();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(b.data.m_precision, 3);

    // The rooms differ in how they are written: the first has openings with names, the second is
    // closed in its own tag, and the third has an end tag and a door but no window.
    const QString text =
        "<rooms>\n"
        "<room name=\"主卧\" area=\"15.5\" perimeter=\"16\">\n"
        "  <door name=\"x\" width=\"0.9\" long=\"2.1\"/><door width=\"0.8\" long=\"2\"/>\n"
        "  <window name=\"y\" width=\"1.5\" long=\"1.2\"/>\n"
        "</room>\n"
        "<room name=\"主卧2\" area=\"10\" perimeter=\"13\"/>\n"
        "<room name=\"厨房\" area=\"6\" perimeter=\"10\">\n"
        "  <door width=\"0.7\" long=\"2\"/>\n"
        "</room>\n"
        "</rooms>\n";
    ASSERT_TRUE(WriteTextFile(home.path() + "/Tarvello_Room.xml", text));
    // Started with the box ticked over rows of another budget.
    b.AddRoom(Room("旧", 3, 3));
    b.AddItem(0, MakeItem("旧", "泥工", "泥工工程", {.labor = 50}));
    // Cleared after the old rows are added, so that the 1 found later comes from the import and
    // not from this setup.
    b.data.m_modified = 0;
    b.page->ImportRoomsFile();

    ASSERT_EQ(b.Rows(), 3);
    EXPECT_EQ(b.data.m_modified, 1) << "imported rooms are unsaved";
    // Defaults are asked for by exact name: 主卧 gives 1224 and 厨房 gives 1226. 主卧2 merely begins
    // like a known name and gives no command.
    EXPECT_EQ(commands, (std::vector<int>{1224, 1226}));
    const RoomGeometry& first = b.Row(0).room;
    EXPECT_DOUBLE_EQ(first.area, 15.5);
    // The list holds no height, so the wall area comes from an assumed 2.65: with a perimeter of
    // 16 that is 42.4.
    EXPECT_DOUBLE_EQ(first.wallArea, 2.65 * 16);
    ASSERT_EQ(first.doors.size(), 2);
    // The names x and y from the file are not kept; openings of a room list are numbered from 1
    // within their room.
    EXPECT_EQ(first.doors[0].name, "门1");
    // In a room list the width attribute is the width and long is the height. A project body uses
    // the same two attributes the other way round, so the readers cannot share this step
    // unchanged.
    EXPECT_DOUBLE_EQ(first.doors[0].width, 0.9);
    EXPECT_DOUBLE_EQ(first.doors[0].height, 2.1);
    EXPECT_EQ(first.doors[1].name, "门2");
    ASSERT_EQ(first.windows.size(), 1);
    EXPECT_EQ(first.windows[0].name, "窗1");
    // The closed room gets one standard door and window and takes none of the kitchen's.
    const RoomGeometry& closed = b.Row(1).room;
    ASSERT_EQ(closed.doors.size(), 1);
    EXPECT_DOUBLE_EQ(closed.doors[0].width, 0.9);
    ASSERT_EQ(closed.windows.size(), 1);
    EXPECT_DOUBLE_EQ(closed.windows[0].width, 1.8);
    EXPECT_EQ(b.Row(2).room.doors.size(), 1);
    // The kitchen has an end tag, so it keeps what it lists and gets no standard window. The
    // standard openings are for a room closed in its own tag.
    EXPECT_TRUE(b.Row(2).room.windows.isEmpty());
    // 15.5 + 10 + 6 = 31.5; the old room's area of 9 is gone.
    EXPECT_DOUBLE_EQ(b.data.m_buildingArea, 31.5);
    EXPECT_EQ(b.data.m_precision, 2);
    EXPECT_EQ(b.data.m_pendingOperation, 0);
    // The imported rooms have no items, so the box that the old budget had ticked must be cleared
    // and no surcharge may remain in the total.
    EXPECT_DOUBLE_EQ(b.data.m_projectTotal, 0.0);
    EXPECT_FALSE(b.page->m_hardwareChecked);
    EXPECT_TRUE(b.page->isEnabled());
    ExpectConsistent(b);
}

TEST(RoomListReader, UnfinishedRoomEndsTheReading) {
    // The second tag breaks off before its closing bracket. Room A, read before it, is kept, and
    // the flag reports the break.
    const RoomList list =
        ParseRoomList(u"<room name=\"A\" area=\"5\" perimeter=\"9\"/><room name=\"B\" area=\"5\"");
    ASSERT_EQ(list.rooms.size(), 1);
    EXPECT_TRUE(list.damaged);
}

// ---- damaged input ------------------------------------------------------------------------------

namespace {

QString TwoRoomBody() {
    // A small body that still has a head, named openings, a material, a rounded room and several
    // trades, so that cuts and random edits can hit each of these. Being short, it can be loaded
    // thousands of times.
    return kHead +
           Room("name=\"卧室\" long=\"5.10\" width=\"3.92\" height=\"2.80\" checkType=\"2\"",
                "\n           <door doorName=\"门1\" long=\"0.90\" width=\"2.00\" />"
                "\n           <window windowName=\"窗1\" long=\"1.50\" width=\"1.20\" />" +
                    Construction("a", "泥工", {},
                                 "\n             <mt kind=\"0\" serial=\"M1\" id=\"水泥\" classify=\"辅材\" "
                                 "model=\"\" unit=\"袋\" "
                                 "pack_unit=\"\" price=\"25.500000\" num=\"3.000000\" pack_num=\"0.000000\" "
                                 "brand=\"\" desc=\"\" />")) +
           Room("name=\"厨房\" long=\"3.00\" width=\"2.00\" height=\"2.60\" checkType=\"1\"",
                Construction("b", "水电") + Construction("c", "泥工"));
}

}  // namespace

TEST(ProjectBodyReader, EveryTruncationAndManyMutationsLeaveAConsistentBudget) {
    const QString body = TwoRoomBody();
    // One page serves all loads, so each text also has to replace whatever the damaged one before
    // it left behind.
    BudgetPage b;
    for (qsizetype n = 0; n <= body.size(); n += 3) {
        Load(b, body.left(n));
        ExpectConsistent(b);
        // Stops at the first failure and names the cut, since the same page is used again and
        // later loads could fail as a result.
        if (HasFailure()) FAIL() << "truncated at " << n;
    }
    // The seed is fixed and the numbers are taken straight from the generator, whose sequence the
    // C++ standard defines. A reported mutation number therefore leads to the same text on the
    // next run, as long as the body, the pieces and the order of the draws stay as they are.
    std::mt19937 rng(12);
    const QStringList pieces = {"<room",
                                "</room>",
                                "<construction",
                                "</construction>",
                                "<door",
                                "/>",
                                ">",
                                "<",
                                "\"",
                                "nan",
                                "1e38",
                                "-1e9",
                                "%",
                                "<mt",
                                "<brand",
                                "&amp;",
                                "\xFF\xFE"};
    for (int i = 0; i < 10000; ++i) {
        QString text = body;
        // The bound is drawn again before each pass. The first edit always happens; a second
        // follows with a chance of 3 in 4, a third then with 1 in 2 and a fourth with 1 in 4, and
        // there is no fifth.
        for (int k = 0; k < 1 + int(rng() % 4); ++k) {
            // The position may equal the length, which lets an insertion append. The + 1 also
            // keeps the divisor above zero when earlier edits have emptied the text.
            const qsizetype at = qsizetype(rng() % quint32(text.size() + 1));
            switch (rng() % 3) {
                case 0:
                    text.insert(at, pieces[int(rng() % quint32(pieces.size()))]);
                    break;
                case 1:
                    // Removes 0 to 19 characters; QString::remove stops at the end of the text, so
                    // the count needs no limit here.
                    text.remove(at, qsizetype(rng() % 20));
                    break;
                default:
                    // At the very end there is no character to overwrite, so this edit is skipped.
                    // Values below 0x3000 lie under the surrogate range, so no half of a pair is
                    // produced.
                    if (at < text.size()) text[at] = QChar(char16_t(rng() % 0x3000));
            }
        }
        Load(b, text);
        ExpectConsistent(b);
        if (HasFailure()) FAIL() << "mutation " << i << ": " << text.toStdString();
    }
}

TEST(RoomListReader, ListedRoomTypesGetTheirDefaultItemsWithoutTheRoomEditor) {
    TempHome home;
    BudgetPage b;
    b.data.m_dataDir = home.path();
    // The lists of default items are ordered as the types are displayed, not by type number, so
    // the type has to be translated before it is used as an index.
    const int bedroom = DisplayIndexOfRoomType(ROOM_TYPE_MASTER_BEDROOM);
    b.data.m_roomTypeItems[size_t(bedroom)] = {MakeItem("地板", "木工", "木工工程", {.labor = 20}),
                                               MakeItem("踢脚线", "木工", "木工工程", {.labor = 8})};
    ASSERT_TRUE(
        WriteTextFile(home.path() + "/Tarvello_Room.xml",
                      "<room name=\"主卧\" area=\"12\" perimeter=\"14\"/><room name=\"书房\" area=\"8\" "
                      "perimeter=\"12\"/>"));
    b.page->ImportRoomsFile();
    // Here m_applyRoomDefaults is left as the page set it, so real items are added. They must come
    // without the editor, because the list already gives the room's measurements.
    EXPECT_TRUE(b.editorCalls.empty());
    // The bedroom with its two items and 书房, for which no defaults were set up, make four rows.
    ASSERT_EQ(b.Rows(), 4);
    EXPECT_EQ(b.Row(1).construction.name, "地板");
    // The quantity is the room's area of 12 from the file, not a number stored with the default
    // item.
    EXPECT_DOUBLE_EQ(b.Row(1).construction.num, 12.0);
    EXPECT_EQ(b.Row(3).room.name, "书房");
    EXPECT_EQ(b.data.m_pendingOperation, 0);
    // In contrast to an import of bare rooms, the priced default items make the total positive,
    // and that ticks the box.
    EXPECT_TRUE(b.page->m_hardwareChecked);
    ExpectConsistent(b);
}

// ---- limits -------------------------------------------------------------------------------------

namespace {

QString Repeated(const QString& piece, int times) { return piece.repeated(times); }

// `count` pieces spread over elements of at most `perElement` each, each element made by `wrap`.
QString Spread(const QString& piece, int count, int perElement,
               const std::function<QString(const QString&)>& wrap) {
    // With 250 pieces and at most 100 in an element this makes elements of 100, 100 and 50. The
    // total is exact and no element passes its own limit, so one piece too many can trip the
    // whole-file limit alone.
    QString text;
    for (int left = count; left > 0; left -= perElement)
        text += wrap(Repeated(piece, std::min(left, perElement)));
    return text;
}

const QString kListDoor = "<door width=\"0.9\" long=\"2\"/>";
const QString kBodyDoor = "\n           <door doorName=\"门\" long=\"0.90\" width=\"2.00\" />";
const QString kBodyMaterial =
    "\n             <mt kind=\"0\" serial=\"M1\" id=\"水泥\" classify=\"辅材\" unit=\"袋\" price=\"1\" "
    "num=\"1\" />";

}  // namespace

// Each count a reader builds has a limit no real file reaches: at the limit the file reads, one
// past it the reader says the file is too large (and the caller refuses it whole).
TEST(ProjectBodyReader, CountsUpToTheirLimitReadAndOnePastIsTooLarge) {
    // The text is built from a count when it is needed, so the large strings of the different
    // cases do not all exist at once.
    struct Case {
        const char* name;
        std::function<QString(int count)> text;
        int limit;
        bool roomList;
    };
    // Several of the cases hold this string by reference, so it has to be declared before them and
    // live as long as they do.
    const QString room = "name=\"A\" long=\"2.00\" width=\"3.00\" height=\"2.50\" checkType=\"1\"";
    const std::vector<Case> cases = {
        {"doors of a room", [&](int n) { return kHead + Room(room, Repeated(kBodyDoor, n)); },
         ReadLimits::kOpeningsPerRoom, false},
        {"windows of a room",
         [&](int n) {
             return kHead +
                    Room(room,
                         Repeated("\n           <window windowName=\"窗\" long=\"1\" width=\"1\" />", n));
         },
         ReadLimits::kOpeningsPerRoom, false},
        {"materials of a construction",
         [&](int n) { return kHead + Room(room, Construction("a", "泥工", {}, Repeated(kBodyMaterial, n))); },
         ReadLimits::kMaterialsPerItem, false},
        {"doors of a whole project",
         [&](int n) {
             return kHead + Spread(kBodyDoor, n, ReadLimits::kOpeningsPerRoom,
                                   [&](const QString& doors) { return Room(room, doors); });
         },
         ReadLimits::kOpenings, false},
        {"materials of a whole project",
         [&](int n) {
             // An empty mt element is enough, since materials count towards the limit whatever
             // they contain, and it keeps the very long text as short as possible.
             return kHead +
                    Room(room, Spread("<mt/>", n, ReadLimits::kMaterialsPerItem,
                                      [](const QString& mts) { return Construction("a", "泥工", {}, mts); }));
         },
         ReadLimits::kMaterials, false},
        {"doors of a whole room list",
         [](int n) {
             return Spread(kListDoor, n, ReadLimits::kOpeningsPerRoom, [](const QString& doors) {
                 return "<room name=\"A\" area=\"5\" perimeter=\"9\">" + doors + "</room>";
             });
         },
         ReadLimits::kOpenings, true},
        {"rooms of a room list",
         [](int n) { return Repeated("<room name=\"A\" area=\"5\" perimeter=\"9\"/>", n); },
         ReadLimits::kRows, true},
        {"doors of a room-list room",
         [](int n) {
             return "<room name=\"A\" area=\"5\" perimeter=\"9\">" + Repeated(kListDoor, n) + "</room>";
         },
         ReadLimits::kOpeningsPerRoom, true},
        {"windows of a room-list room",
         [](int n) {
             return "<room name=\"A\" area=\"5\" perimeter=\"9\">" +
                    Repeated("<window width=\"1\" long=\"1\"/>", n) + "</room>";
         },
         ReadLimits::kOpeningsPerRoom, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Trying both sides of the limit catches a bound that is off by one in either direction.
        for (const int count : {c.limit, c.limit + 1}) {
            const bool over = count > c.limit;
            if (c.roomList) {
                const RoomList list = ParseRoomList(c.text(count));
                EXPECT_EQ(list.tooLarge, over) << count;
            } else {
                const ProjectBody body = ParseProjectBody(c.text(count));
                EXPECT_EQ(body.tooLarge, over) << count;
                // At the limit the body must also contain rooms; a reader that gave up quietly
                // without setting tooLarge would fail here.
                if (!over) {
                    EXPECT_FALSE(body.rooms.isEmpty());
                }
            }
        }
    }
}

namespace {

// Everything a reading keeps of a body, as one text to compare.
QString Described(const ProjectBody& body) {
    QString out;
    // Each number ends with a blank, so that 1 and 23 cannot look the same as 12 and 3. Nine
    // significant digits are far more than the inputs have.
    const auto number = [&out](double value) { out += QString::number(value, 'g', 9) + u' '; };
    for (const ProjectRoom& room : body.rooms) {
        const RoomGeometry& g = room.geometry;
        // Rooms, items and materials each begin on a new line, so an item that slipped into the
        // neighbouring room changes the text. Trade names are left out because AssignTrades adds
        // them after parsing, and parsing is what is compared.
        out += "\nroom " + g.name + u' ';
        for (double value : {g.length, g.width, g.height, g.area, g.perimeter}) number(value);
        out += QString::number(g.checkType);
        for (const QList<Opening>* openings : {&g.doors, &g.windows})
            for (const Opening& o : *openings) {
                out += " | " + o.name + u' ';
                number(o.width);
                number(o.height);
            }
        for (const ConstructionItem& item : room.items) {
            out += "\n  item " + item.name + u' ' + item.desc + u' ' + item.kind + u' ' + item.unit + u' ';
            for (double value : {item.num, item.loss, item.main, item.profit, item.auxiliary, item.auxprofit,
                                 item.laborcost, item.laborprofit})
                number(value);
            for (const QList<MaterialLine>* list : {&item.auxiliaryMaterials, &item.mainMaterials})
                for (const MaterialLine& m : *list) {
                    out += "\n    mt " + m.kind + u' ' + m.serial + u' ' + m.name + u' ' + m.classify + u' ' +
                           m.model + u' ' + m.unit + u' ' + m.pack_unit + u' ' + m.brand + u' ' + m.desc +
                           u' ';
                    for (double value : {m.price, m.num, m.pack_num}) number(value);
                }
        }
    }
    return out;
}

}  // namespace

// A large body is read in pieces on several cores. It must read as its rooms read one by one,
// in file order, damaged rooms included wherever a piece begins: a room without its end tag, an
// item without its end tag, a number that is no number.
TEST(ProjectBodyReader, ALargeBodyReadsAsItsRoomsReadOneByOne) {
    const QString material =
        "<mt kind=\"1\" serial=\"M1\" id=\"瓷砖\" classify=\"主材\" model=\"600\" unit=\"片\" "
        "pack_unit=\"箱\" price=\"12.5\" num=\"3\" pack_num=\"4\" brand=\"B\" desc=\"&lt;d&gt;\"/>";
    // The four rooms are used in turn, so damaged ones recur through the whole text and a piece
    // can begin next to one of them at many places.
    const QString rooms[] = {
        Room("name=\"主卧\" long=\"4.00\" width=\"3.00\" height=\"2.80\" checkType=\"0\"",
             "<door doorName=\"门\" long=\"0.9\" width=\"2\" /><window long=\"1.5\" width=\"1.2\" />" +
                 Construction("铺砖", "泥工", {}, material + material) + Construction("开槽", "水电")),
        // No end tag: the room ends where the next begins.
        "\n      <room name=\"厨房\" long=\"2.00\" width=\"3.00\" height=\"2.80\" checkType=\"2\">" +
            Construction("吊顶", "木工"),
        Room("name=\"阳台\" long=\"nan\" width=\"1.5\" height=\"2.80\" checkType=\"1\"",
             "\n         <construction name=\"未完\" kind=\"木工\"><brand unit=\"m\" num=\"1\">" + material +
                 Construction("后一项", "泥工")),
        Room("name=\"客厅\" long=\"5.00\" width=\"4.00\" height=\"2.80\" checkType=\"0\""),
    };
    QString whole = kHead;
    QString expected;
    int rowCount = 0;
    bool damaged = false;
    // The body has to be large enough to be read in pieces; a short one would be read in a single
    // pass and leave the joining of the pieces untested.
    for (int i = 0; whole.size() < 2 * 1024 * 1024; ++i) {
        // Names vary, so that pieces cannot all share their texts.
        const QString room =
            QString(rooms[i % std::size(rooms)]).replace("铺砖", "铺砖" + QString::number(i % 97));
        // Read alone, the room without an end tag ends with the text; in the whole body it ends at
        // the next room. Both must give the same content and count as damaged, which makes the sum
        // of single readings a fair expectation.
        const ProjectBody alone = ParseProjectBody(room);
        expected += Described(alone);
        rowCount += alone.rowCount;
        damaged = damaged || alone.damaged;
        whole += room;
    }
    const ProjectBody read = ParseProjectBody(whole);
    ASSERT_FALSE(read.tooLarge);
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts on a failure, and they
    // are megabytes long.
    EXPECT_TRUE(Described(read) == expected);
    EXPECT_EQ(read.rowCount, rowCount);
    EXPECT_EQ(read.damaged, damaged);
    // Makes sure that the input really had damage, so that the comparison of the two flags before
    // it is not between two false values.
    EXPECT_TRUE(damaged);
    // The head stands once, before the first room. Its box and rate must still be found when the
    // rooms are divided among several pieces.
    EXPECT_TRUE(read.hasHardwareBox && read.hardwareChecked && read.hasRates);
}

// A room list that cannot be read whole or holds more than any dwelling is refused with the
// damaged-file notice: nothing is imported and the budget stays as it was. None of these may
// block: a FIFO has no writer and /dev/zero never ends.
TEST(RoomListReader, RefusedListsImportNothingAndSaySo) {
    // Each case puts its own kind of file where the import expects the room list.
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
    };
    const std::vector<Case> cases = {
        {"link to /dev/zero", [](const QString& p) { ASSERT_TRUE(LinkToEndlessDevice(p)); }},
        {"FIFO", [](const QString& p) { ASSERT_TRUE(MakeFifo(p)); }},
        {"over 64 MB", [](const QString& p) { ASSERT_TRUE(MakeSparseFile(p, ReadLimits::kFileBytes + 1)); }},
        {"one room past the limit",
         [](const QString& p) {
             ASSERT_TRUE(WriteTextFile(
                 p, Repeated("<room name=\"主卧\" area=\"5\" perimeter=\"9\"/>", ReadLimits::kRows + 1)));
         }},
        {"a room with one door past the limit",
         [](const QString& p) {
             // Room A is in order and only B has too many doors. The import must not keep A, since
             // a list is taken whole or not at all.
             ASSERT_TRUE(
                 WriteTextFile(p,
                               "<room name=\"A\" area=\"5\" perimeter=\"9\"/><room name=\"B\" area=\"5\" "
                               "perimeter=\"9\">" +
                                   Repeated(kListDoor, ReadLimits::kOpeningsPerRoom + 1) + "</room>"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        BudgetPage b;
        QStringList notices;
        // Collects the notice instead of showing it. The handler holds a reference to notices, so
        // the previous one has to be put back before this pass of the loop ends.
        const NoticeHandler previous =
            SetNoticeHandler([&](const QString& text, const QString&) { notices.push_back(text); });
        b.data.m_dataDir = home.path();
        b.data.m_precision = 3;
        int defaults = 0;
        b.page->m_applyRoomDefaults = [&](int) { ++defaults; };
        b.AddRoom(Room("旧", 3, 3));
        b.AddItem(0, MakeItem("旧", "泥工", "泥工工程", {.labor = 50}));
        // Taken after the old item was added, so it includes what that item contributes and any
        // surcharge.
        const double total = b.data.m_projectTotal;
        // An ASSERT that fails inside make leaves that lambda alone; the loop body goes on and
        // still restores the notice handler.
        c.make(home.path() + "/Tarvello_Room.xml");
        b.page->ImportRoomsFile();
        // Restored before the first ASSERT of this body, which would return from the test and
        // leave a handler pointing at a dead list.
        SetNoticeHandler(previous);
        // Exactly one notice is expected, so a refusal that reports the same problem twice fails
        // as well.
        EXPECT_EQ(notices, QStringList{"文件已损坏或过大，读取失败"});
        ASSERT_EQ(b.Rows(), 2);
        EXPECT_EQ(b.Row(0).room.name, "旧");
        EXPECT_DOUBLE_EQ(b.data.m_projectTotal, total);
        // A successful import sets the precision to 2; a refused one must leave the 3 that was
        // there.
        EXPECT_EQ(b.data.m_precision, 3);
        EXPECT_EQ(defaults, 0);
        EXPECT_EQ(b.data.m_pendingOperation, 0);
        EXPECT_TRUE(b.page->isEnabled());
        ExpectConsistent(b);
    }
}
