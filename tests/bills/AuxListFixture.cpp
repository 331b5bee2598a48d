/*
 * Builds a small budget and the rows of text that tests expect from the material list made out of
 * it, and reads the actual rows back in the same form. Budget rows are put together from plain
 * structs of UTF-8 text, while expected rows are lists of cells that can be compared directly with
 * those taken from a grid. The block searches and the event helper serve tests that look at a live
 * list.
 */
#include "tests/bills/AuxListFixture.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace aux_test {

MaterialLine ToMaterial(const Mat& m) {
    MaterialLine line;
    line.name = QString::fromUtf8(m.name);
    line.classify = QString::fromUtf8(m.classify);
    line.model = QString::fromUtf8(m.model);
    line.brand = QString::fromUtf8(m.brand);
    line.unit = QString::fromUtf8(m.unit);
    line.price = m.price;
    line.num = m.num;
    line.desc = QString::fromUtf8(m.desc);
    return line;
}

TableRow Item(const char* name, double num, double loss, double auxProfit, const std::vector<Mat>& materials) {
    TableRow row;
    row.kind = QStringLiteral("construct");
    row.construction.name = QString::fromUtf8(name);
    row.construction.num = num;
    row.construction.loss = loss;
    row.construction.auxprofit = auxProfit;
    for (const Mat& m : materials) row.construction.auxiliaryMaterials.push_back(ToMaterial(m));
    return row;
}

TableRow RoomRow(const char* name) {
    TableRow row;
    row.kind = QStringLiteral("room");
    row.room.name = QString::fromUtf8(name);
    return row;
}

// Replaces all rows of the budget, but sets only the building area in `data`. The same paint,
// equal in every field, appears in the second and the last row, so a list made from this budget
// meets one material in two items.
void MakeBaseBudget(BudgetTable& budget, CAppData& data) {
    const Mat paint{"乳胶漆（面漆）", "油工", "5L", "立邦", "升", 10, 2};
    budget.m_rows.clear();
    budget.m_rows.push_back(RoomRow("客厅"));
    budget.m_rows.push_back(Item("刷墙面漆", 10, 0.05, 0.1, {paint}));
    budget.m_rows.push_back(
        Item("地面找平", 4, 0.05, 0.2, {{"水泥", "泥工", "P.O 42.5", "海峰", "kg", 0.5, 30, "50kg/袋"}}));
    budget.m_rows.push_back(Item("电线敷设", 20, 0.1, 0, {{"铜芯电线", "电工", "BV2.5", "金环", "米", 2, 1, "国标"}}));
    budget.m_rows.push_back(Item("刷墙底漆", 10, 0.05, 0.1, {paint, {"砂皮", "辅材", "", "", "张", 1, 0.5}}));
    data.m_buildingArea = 20;
}

ListRow Heading(const char* text) {
    ListRow row(9);
    row[0] = QString::fromUtf8(text);
    return row;
}

ListRow Cells(std::initializer_list<const char*> texts) {
    ListRow row;
    for (const char* t : texts) row.push_back(QString::fromUtf8(t));
    return row;
}

ListRow Blank() { return ListRow(9); }

ListRow GridRow(const GridModel& model, int row) {
    ListRow texts;
    // Grid columns 1 to 9 become cells 0 to 8, the width that Heading() and Blank() use.
    for (int col = 1; col <= 9; ++col) texts.push_back(model.text(row, col));
    return texts;
}

int ListOnBudget::BlockHeadings() const {
    int count = 0;
    // The search ends at Rows() - 4, so a heading text further down is not counted.
    for (int row = AuxMaterialList::kFirstRow; row <= Rows() - 4; ++row) count += Text(row, 1) == u"五金/耗材";
    return count;
}

int ListOnBudget::FirstBlockRow() const {
    for (int row = AuxMaterialList::kFirstRow; row <= Rows() - 4; ++row) {
        if (Text(row, 1) == u"五金/耗材") return row;
    }
    return -1;
}

// Three rounds, so that events posted while an earlier round is handled get their turn too.
void DeliverPosted() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace aux_test
