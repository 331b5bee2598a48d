/*
 * Builds one long, ordered list of operations on a budget page, each with a check of its own
 * result. The steps share the page and address rows by index, so each one relies on the exact
 * layout the steps before it left; a step put in, dropped or moved shifts the indices after it.
 * The item builders supply the trades: two items share one trade, so that runs form, and the
 * others start runs of their own.
 */
#include "tests/table/BudgetSequence.h"

namespace budget_test {

using namespace BudgetCol;

LibraryItem Pipes() {
    return MakeItem("水管安装", "水电", "水电工程", {12.5, 0.2, 3.3, 0.1, 18, 0.15, 0.05});
}
LibraryItem Wires() { return MakeItem("电线布设", "水电", "水电工程", {8, 0.1, 2.2, 0, 15, 0.1, 0.03}); }
LibraryItem Tiles() { return MakeItem("地面铺砖", "泥工", "泥工工程", {95, 0.2, 16, 0.1, 45, 0.1, 0.06}); }
// The area factor of 0.1 makes the quantity differ from the floor area: a room of 9 m² gets 0.90.
LibraryItem Doors() { return MakeItem("木门安装", "木工", "木工工程", {680, 0.15, 0, 0, 120, 0.1, 0}, 0.1); }

// Stands in for an edit in the room editor. The old area must leave the building area before the
// room is replaced, because afterwards it is lost: 2 x 3 changed to 3 x 3 takes 26 to 20 and then
// to 29. Quantities and summaries come last, as they depend on the new measures.
void ChangeRoomMeasures(BudgetPage& b, int index, double length, double width) {
    CAppData& d = b.data;
    TableRow& room = b.page->m_rows[static_cast<size_t>(index)];
    d.m_buildingArea -= room.room.area;
    room.room = MeasuredRoom(room.room.name, length, width, room.room.height, 0);
    d.m_buildingArea += room.room.area;
    b.page->RequantifyRoom(index);
    b.page->UpdateHouseSummary(index, true);
    b.page->UpdateSummary();
}

namespace {

QString Text(BudgetPage& b, int index, int col) { return b.Table().Model().text(BudgetPage::G(index), col); }

// Edits budget row 1, the first item of the first room. The lambdas capture by value because they
// run long after this function has returned; the two text pointers stay valid only because the
// callers pass string literals.
void EditStep(std::vector<Step>& steps, int col, const char* typed, const char* shown) {
    steps.push_back(
        {"edit", [=](BudgetPage& b) { b.Edit(1, col, QString::fromUtf8(typed)); },
         [=](BudgetPage& b) { EXPECT_EQ(Text(b, 1, col), QString::fromUtf8(shown)) << "column " << col; }});
}

}  // namespace

std::vector<Step> Sequence() {
    std::vector<Step> steps = {
        {"room 主卧 4 x 5", [](BudgetPage& b) { b.AddRoom(Room("主卧", 4, 5)); },
         [](BudgetPage& b) {
             EXPECT_EQ(b.Rows(), 1);
             EXPECT_EQ(b.data.m_projectTitle, QStringLiteral("新工程(总面积:20.00平米(1室))"));
             EXPECT_EQ(b.Table().Model().text(0, kProject), b.data.m_projectTitle);
         }},
        {"first trade", [](BudgetPage& b) { b.AddItem(0, Pipes()); },
         [](BudgetPage& b) {
             EXPECT_EQ(Text(b, 1, kNumber), "1");
             EXPECT_EQ(Text(b, 1, kQuantity), "20.00");
             EXPECT_TRUE(b.page->m_hardwareChecked) << "the first money ticks the box";
         }},
        {"second trade", [](BudgetPage& b) { b.AddItem(0, Tiles()); },
         [](BudgetPage& b) { EXPECT_EQ(Text(b, 2, kName), "地面铺砖"); }},
        {"first trade again joins its run", [](BudgetPage& b) { b.AddItem(2, Wires()); },
         [](BudgetPage& b) {
             // The add was aimed at the tiles in row 2, yet the new row joins the run of its own
             // trade and pushes the tiles down to row 3.
             EXPECT_EQ(Text(b, 2, kName), "电线布设");
             EXPECT_EQ(Text(b, 2, kNumber), "2");
             EXPECT_EQ(Text(b, 3, kName), "地面铺砖");
         }},
        {"third row of the run", [](BudgetPage& b) { b.AddItem(1, Pipes()); },
         [](BudgetPage& b) { EXPECT_EQ(Text(b, 3, kNumber), "3"); }},
        {"room 卫生间 2 x 3", [](BudgetPage& b) { b.AddRoom(Room("卫生间", 2, 3)); },
         [](BudgetPage& b) {
             EXPECT_EQ(b.Rows(), 6);
             EXPECT_EQ(b.data.m_projectTitle, QStringLiteral("新工程(总面积:26.00平米(1室1卫))"));
         }},
        {"items into the second room",
         [](BudgetPage& b) {
             b.AddItem(5, Pipes());
             b.AddItem(5, Doors());
             b.AddItem(6, Wires());
         },
         [](BudgetPage& b) {
             // Aimed at row 6, the wires close the run of rows 6 and 7, and the door moves to row
             // 8, where its trade starts numbering at 1.
             EXPECT_EQ(Text(b, 7, kName), "电线布设");
             EXPECT_EQ(Text(b, 8, kName), "木门安装");
             EXPECT_EQ(Text(b, 8, kNumber), "1");
         }},
        {"delete the first row of a run", [](BudgetPage& b) { b.DeleteAt(1); },
         [](BudgetPage& b) {
             // Seven rows are left: wires, pipes and tiles at 1 to 3 under the first room, and the
             // second room at 4 with its items at 5 to 7. The edits and steps below count on these
             // positions.
             EXPECT_EQ(Text(b, 1, kName), "电线布设");
             EXPECT_EQ(Text(b, 1, kNumber), "1");
             EXPECT_EQ(Text(b, 2, kNumber), "2");
         }},
    };
    // The order of the edits matters: an emptied cell brings back what the edit before it stored.
    // A typed price replaces price and profit together, so 66 for labour shows 66.00 and not 72.60
    // with the old 10 %.
    EditStep(steps, kName, "  换管  ", "换管");
    EditStep(steps, kName, "", "换管");
    EditStep(steps, kDesc, "新的说明", "新的说明");
    EditStep(steps, kUnit, "米", "米");
    EditStep(steps, kQuantity, "12.5", "12.50");
    EditStep(steps, kQuantity, "", "12.50");
    EditStep(steps, kLoss, "8", "8.00%");
    EditStep(steps, kMain, "120", "120.00");
    EditStep(steps, kMainProfit, "30", "30.00%");
    EditStep(steps, kAux, "15", "15.00");
    EditStep(steps, kAuxProfit, "", "0.00%");
    EditStep(steps, kLabor, "66", "66.00");
    EditStep(steps, kLaborProfit, "7", "7.00%");
    const std::vector<Step> rest = {
        {"requantify the second room", [](BudgetPage& b) { ChangeRoomMeasures(b, 4, 3, 3); },
         [](BudgetPage& b) {
             // The new floor area is 9 m²; the door in row 7 takes a tenth of it.
             EXPECT_EQ(Text(b, 5, kQuantity), "9.00");
             EXPECT_EQ(Text(b, 6, kQuantity), "9.00");
             EXPECT_EQ(Text(b, 7, kQuantity), "0.90");
         }},
        {"profit override 10",
         [](BudgetPage& b) {
             b.data.m_profitRate = QStringLiteral("10");
             b.data.m_profitRateSet = true;
             b.page->ApplyProfitOverride();
         },
         [](BudgetPage& b) {
             for (const TableRow& r : b.page->m_rows) {
                 if (r.kind != "construct") continue;
                 EXPECT_DOUBLE_EQ(r.construction.profit, 0.1);
                 EXPECT_DOUBLE_EQ(r.construction.auxprofit, 0.1);
                 EXPECT_DOUBLE_EQ(r.construction.laborprofit, 0.1);
             }
         }},
        {"untick the box", [](BudgetPage& b) { b.page->HardwareCheck()->click(); },
         [](BudgetPage& b) {
             EXPECT_TRUE(b.page->HardwareCheck()->isChecked()) << "rows keep the surcharge";
         }},
        {"add after the override", [](BudgetPage& b) { b.AddItem(4, Tiles()); },
         [](BudgetPage& b) { EXPECT_DOUBLE_EQ(b.Row(8).construction.laborprofit, 0.1); }},
        {"delete the second room", [](BudgetPage& b) { b.DeleteAt(4); },
         [](BudgetPage& b) {
             EXPECT_EQ(b.Rows(), 4);
             // Removing a room writes the area without decimals, so 20.00 appears as 20.
             EXPECT_EQ(b.data.m_projectTitle, QStringLiteral("新工程(总面积:20平米(1室))"));
         }},
        {"delete the rows one by one",
         [](BudgetPage& b) {
             while (b.Rows() > 1) b.DeleteAt(1);
         },
         [](BudgetPage& b) {
             EXPECT_EQ(Text(b, 0, kUnit), FormatRoomSubtotal(0));
             EXPECT_FALSE(b.page->m_hardwareChecked);
             EXPECT_EQ(b.data.m_projectTotal, 0.0);
         }},
        {"delete the last room", [](BudgetPage& b) { b.DeleteAt(0); },
         [](BudgetPage& b) {
             EXPECT_EQ(b.Rows(), 0);
             EXPECT_EQ(b.data.m_buildingArea, 0.0);
         }},
    };
    // The edits were pushed one by one after the first block, so the remaining steps can only be
    // joined on here.
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

}  // namespace budget_test
