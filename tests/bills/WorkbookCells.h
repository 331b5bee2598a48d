#pragma once

// Reading a list workbook back through a spreadsheet library (openpyxl) and checking its cells
// against the list's grid: a quantity, price or amount is a number shown as the grid shows it,
// everything else text.

#include <gtest/gtest.h>

#include <QString>
#include <map>

#include "grid/GridModel.h"
#include "platform/Numbers.h"
#include "tests/support/XlsxReader.h"

namespace workbook_test {

using Sheet = std::map<QString, SpreadsheetCell>;

inline QString Address(int gridRow, int col) { return QChar(u'A' + col - 1) + QString::number(gridRow + 1); }

inline Sheet ReadBack(const QString& xlsx) {
    QString error;
    Sheet cells = OpenpyxlCells(xlsx, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return cells;
}

// Grid cell (row, col) is a number in the workbook, shown as the grid shows it; returns its value.
inline double ExpectNumberAsShown(const Sheet& sheet, const GridModel& grid, int row, int col) {
    const QString address = Address(row, col);
    const QString shown = grid.text(row, col);
    const auto found = sheet.find(address);
    if (found == sheet.end()) {
        ADD_FAILURE() << address.toStdString() << " is missing; the list shows " << shown.toStdString();
        return 0;
    }
    const SpreadsheetCell& cell = found->second;
    EXPECT_EQ(cell.type, "n") << address.toStdString() << " " << shown.toStdString();
    const double value = cell.value.toDouble();
    EXPECT_DOUBLE_EQ(value, ParseMoney(shown)) << address.toStdString();
    EXPECT_EQ(XlsxShownNumber(QString::number(value, 'g', 17), cell.format), shown)
        << address.toStdString() << " format " << cell.format.toStdString();
    return value;
}

inline void ExpectText(const Sheet& sheet, const QString& address, const QString& text) {
    const auto found = sheet.find(address);
    ASSERT_NE(found, sheet.end()) << address.toStdString();
    EXPECT_EQ(found->second.type, "s") << address.toStdString();
    EXPECT_EQ(found->second.value.toString(), text) << address.toStdString();
}

// The material that must stay text in both lists: a formula as its name, a model and a brand that
// a spreadsheet would take for one.
inline constexpr const char* kFormulaName = "=1+1";
inline constexpr const char* kFormulaModel = "+2";
inline constexpr const char* kFormulaBrand = "@品牌";

}  // namespace workbook_test
