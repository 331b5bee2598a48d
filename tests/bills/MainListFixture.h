#pragma once

// Budgets for the main-material list built row by row, and the list on a grid of its own with a
// recorder in the place of the bill-list page.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "bills/MainMaterialList.h"
#include "core/CAppData.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "platform/Messages.h"
#include "table/TableRowList.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace main_list_test {

// The nine texts of an item row.
inline QStringList RowOf(std::initializer_list<const char*> texts) {
    QStringList row;
    for (const char* t : texts) row << QString::fromUtf8(t);
    return row;
}

inline MaterialLine Main(const QString& name, double usage, double price,
                         const QString& model = QStringLiteral("M1"),
                         const QString& brand = QStringLiteral("B1"), int bSelect = 1) {
    MaterialLine m;
    m.name = name;
    m.classify = QStringLiteral("主材");
    m.model = model;
    m.brand = brand;
    m.unit = QStringLiteral("块");
    m.price = price;
    m.num = usage;
    m.bSelect = bSelect;
    return m;
}

// A construction row of quantity `num` whose item has the given loss and main-material profit.
inline TableRow Construct(double num, double loss, double profit, std::initializer_list<MaterialLine> mains) {
    TableRow row;
    row.kind = QStringLiteral("construct");
    row.construction.name = QStringLiteral("施工项");
    row.construction.num = num;
    row.construction.loss = loss;
    row.construction.profit = profit;
    row.construction.mainMaterials = mains;
    return row;
}

inline TableRow RoomRow() {
    TableRow row;
    row.kind = QStringLiteral("room");
    row.room.name = QStringLiteral("主卧");
    return row;
}

// A budget: a room row, then the rows given.
inline TableRowList Budget(std::vector<TableRow> rows) {
    TableRowList list;
    list.push_back(RoomRow());
    for (TableRow& r : rows) list.push_back(std::move(r));
    return list;
}

// Stands in for the bill-list page: records what is posted to it and, like the page, takes the
// list's snapshot on WM_DETAIL_LIST_COMMAND 2.
class PageRecorder : public CMessageTarget {
public:
    MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) override {
        received.push_back({msg, wParam, lParam});
        if (msg == WM_DETAIL_LIST_COMMAND && lParam == DETAIL_LIST_MAIN_BUILT && list)
            list->TakeMainSnapshot();
        return 0;
    }
    struct Message {
        unsigned msg;
        MsgWParam wParam;
        MsgLParam lParam;
    };
    std::vector<Message> received;
    MainMaterialList* list = nullptr;
};

struct ListOnGrid {
    explicit ListOnGrid(bool showLoss = true) {
        data.m_showLoss = showLoss;
        list = std::make_unique<MainMaterialList>(grid, data, &page);
        page.list = list.get();
        list->InitMainGrid();
        data.m_gridReady = 1;
    }
    QString Text(int row, int col) const { return grid.Model().text(row, col); }
    QStringList RowTexts(int row) const {
        QStringList texts;
        for (int c = 1; c < MainMaterialList::kCols; ++c) texts << Text(row, c);
        return texts;
    }
    int Rows() const { return grid.GetRows(); }

    CAppData data;
    CGrid1 grid;
    PageRecorder page;
    std::unique_ptr<MainMaterialList> list;
};

}  // namespace main_list_test
