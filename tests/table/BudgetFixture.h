#pragma once

// A budget table page with its own data object and a detailed bill beside it, plus builders for
// rooms and items and a check of everything the two grids must show for the rows.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QString>
#include <memory>
#include <ostream>

#include "core/CAppData.h"
#include "grid/CGrid1.h"
#include "table/BudgetTexts.h"
#include "table/CTableDlg.h"
#include "table/DetailBillLayout.h"
#include "table/QuantityEngine.h"
#include "table/RoomInput.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace budget_test {

// Money of an item: prices and rates as the library holds them.
struct Prices {
    double main = 0;
    double profit = 0;
    double aux = 0;
    double auxProfit = 0;
    double labor = 0;
    double laborProfit = 0;
    double loss = 0;
};

// An item whose quantity is `areaFactor` times the room's floor area (its only amount line).
inline LibraryItem MakeItem(const QString& name, const QString& kind, const QString& projectName, Prices p,
                            double areaFactor = 1) {
    LibraryItem item;
    item.name = name;
    item.kind = kind;
    item.projectName = projectName;
    item.desc = name + QStringLiteral("的说明");
    item.unit = QStringLiteral("平方米");
    item.main = p.main;
    item.profit = p.profit;
    item.auxiliary = p.aux;
    item.auxprofit = p.auxProfit;
    item.laborcost = p.labor;
    item.laborprofit = p.laborProfit;
    item.loss = p.loss;
    QuantityFormula line;
    line.Area = areaFactor;
    item.amounts = {line};
    item.currentAmount = line;
    item.amountSlots[0] = 0;
    return item;
}

inline RoomInput Room(const QString& name, double length, double width, bool addDefaults = false) {
    return RoomInput{MeasuredRoom(name, length, width, 2.8, 0), addDefaults};
}

class BudgetPage {
public:
    BudgetPage() : detail(std::make_unique<CGrid1>()), page(std::make_unique<CTableDlg>(nullptr, data)) {
        data.m_projectName = QStringLiteral("新工程");
        LayoutDetailBillGrid(*detail);
        page->m_detailGrid = detail.get();
        page->m_promptRunner = [this](int kind, int buttons) {
            prompts.push_back({kind, buttons});
            return promptAnswer;
        };
        page->m_roomEditor = [this](QWidget*, const RoomGeometry& room,
                                    const RoomGeometry*) -> std::optional<RoomInput> {
            editorCalls.push_back({room.name, room.roomType});
            if (!nextRoom) return std::nullopt;
            RoomInput input = *nextRoom;
            nextRoom.reset();
            return input;
        };
        // As at start-up: the grids are ready and the main window ticks the box of the empty
        // table once, which writes the first summary.
        data.m_gridReady = 1;
        page->HardwareCheck()->click();
    }

    // Adds a room through the room editor.
    bool AddRoom(const RoomInput& room) {
        nextRoom = room;
        return page->AddRoomWithEditor(room.geometry.name, 0);
    }
    // Adds an item into the room that holds budget row `index`.
    void AddItem(int index, const LibraryItem& item) {
        page->m_currentItem = item;
        page->AddItemRow(index + BudgetTable::kFirstRow, 1);
    }
    // Grid row of budget row `index` in the table.
    static int G(int index) { return index + BudgetTable::kFirstRow; }
    CGrid1& Table() { return *page->m_grid; }
    // The detailed bill the page writes into: `detail`, or the bill-list page's once connected.
    CGrid1& Bill() { return *page->m_detailGrid; }
    const TableRow& Row(int index) const { return page->m_rows[static_cast<size_t>(index)]; }
    int Rows() const { return page->RowCount(); }

    // Types a text into a table cell as the user would and lets the page handle the edit.
    void Edit(int index, int col, const QString& text) {
        Table().Cell(G(index), col).SetText(text);
        page->OnGridCellEdited(G(index), col);
    }
    void DeleteAt(int index) {
        page->m_selectedGridRow = G(index);
        page->DeleteRow();
    }

    struct PromptCall {
        int kind;
        int buttons;
    };
    struct EditorCall {
        QString name;
        int kind;
    };

    CAppData data;
    std::unique_ptr<CGrid1> detail;
    std::unique_ptr<CTableDlg> page;
    int promptAnswer = 1;
    std::vector<PromptCall> prompts;
    std::optional<RoomInput> nextRoom;
    std::vector<EditorCall> editorCalls;
};

// Everything the grids must show for the budget as it stands, and the sums the totals must hold.
void ExpectConsistent(BudgetPage& b);

}  // namespace budget_test
