#pragma once

// A small budget for the auxiliary-material list: one room and four items whose materials were
// chosen so that each figure of the list can be worked out by hand (see MakeBaseBudget), plus the
// list on its own grid and a page and a main window that record what the build posts to them.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <ostream>
#include <vector>

#include "bills/AuxMaterialList.h"
#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "platform/Messages.h"
#include "table/BudgetTable.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace aux_test {

// Records every message it receives.
class Recorder : public CMessageTarget {
public:
    struct Received {
        unsigned msg;
        MsgLParam lParam;
    };
    MsgResult OnMessage(unsigned msg, MsgWParam, MsgLParam lParam) override {
        received.push_back({msg, lParam});
        return 0;
    }
    std::vector<Received> received;
};

struct Mat {
    const char* name;
    const char* classify;
    const char* model;
    const char* brand;
    const char* unit;
    double price;
    double num;
    const char* desc = "";
};

MaterialLine ToMaterial(const Mat& m);

// A construction row of `num` units with the given loss and auxiliary profit.
TableRow Item(const char* name, double num, double loss, double auxProfit, const std::vector<Mat>& materials);
TableRow RoomRow(const char* name);

// One room and four items (floor area 20):
//   1 "刷墙面漆"  10 units, loss 5 %, profit 10 %: 乳胶漆（面漆） 2 升 at 10 (a can of 5 升)
//   2 "地面找平"   4 units, loss 5 %, profit 20 %: 水泥 30 kg at 0.5 (a bag of 50), 50kg/袋
//   3 "电线敷设"  20 units, loss 10 %, profit 0:  铜芯电线 1 米 at 2 (a roll of 100), 国标
//   4 "刷墙底漆"  10 units, loss 5 %, profit 10 %: 乳胶漆（面漆） 2 升 at 10 again, 砂皮 0.5 张 at 1
// giving the list: paint 40 升 -> 9 cans at 55.00; cement 120 kg -> 3 bags at 30.00; wire 22 m
// -> 1 roll at 200.00; sandpaper 5.25 -> 1 pack at 11.00. Material cost 796.00.
void MakeBaseBudget(BudgetTable& budget, CAppData& data);

// Texts of columns 1 to 9 of one grid row.
using ListRow = std::vector<QString>;
ListRow Heading(const char* text);
ListRow Cells(std::initializer_list<const char*> texts);
ListRow Blank();
ListRow GridRow(const GridModel& model, int row);

// The list beside a budget, with a page and a main window to receive its messages.
class ListOnBudget {
public:
    ListOnBudget() : budget(data), list(grid, data) {
        list.InitAuxGrid();
        list.m_page = &page;
        list.m_mainWindow = &mainWindow;
    }
    void Show() { list.BuildAuxMaterialList(budget); }
    const GridModel& Model() const { return grid.Model(); }
    int Rows() const { return grid.GetRows(); }
    QString Text(int row, int col) const { return grid.Model().text(row, col); }
    // Rows 6 to rows - 4 holding the block heading.
    int BlockHeadings() const;
    int FirstBlockRow() const;  // -1 without the block

    CAppData data;
    BudgetTable budget;
    CGrid1 grid;
    AuxMaterialList list;
    Recorder page;
    Recorder mainWindow;
};

// Delivers the messages posted so far.
void DeliverPosted();

}  // namespace aux_test
