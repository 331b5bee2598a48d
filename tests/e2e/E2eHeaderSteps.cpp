/*
 * Types project header values into a bill and checks what the three bills or a printed cover show,
 * with steps to open a project or begin a new one in between. One HeaderValues array, indexed by
 * slot, serves both typing and checking, so a test can compare the same values again after a save
 * and a reopen. Cell positions and labels come from BillHeaderCells for the kind of bill at hand.
 */
#include "tests/e2e/E2eHeaderSteps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/COpneFileDlg.h"
#include "app/CTarvelloDlg.h"
#include "app/ProjectFileCommands.h"
#include "bills/CDetailListDlg.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "library/CChooseTempDlg.h"
#include "tests/e2e/E2eFixture.h"

namespace e2e {

void TypeOverHeaderCell(CGrid1& bill, int row, int col, const QString& value) {
    ASSERT_TRUE(bill.isVisible());
    DoubleClick(bill.viewport(), bill.CellRect(row, col).center() - bill.viewport()->pos());
    ASSERT_TRUE(bill.IsEditing()) << "header cell " << row << "," << col << " took no edit";
    bill.Editor()->selectAll();
    // TypeText rather than keyClicks, because header values hold Chinese characters.
    TypeText(bill.Editor(), value);
    QTest::keyClick(bill.Editor(), Qt::Key_Return);
    QApplication::processEvents();
}

void TypeHeader(CDetailListDlg& lists, const HeaderValues& values) {
    CGrid1& bill = *lists.m_detailGrid;
    if (!values[0].isEmpty()) TypeOverHeaderCell(bill, kBillTitleRow, kBillTitleCol, values[0]);
    for (const BillHeaderCell& cell : BillHeaderCells(BillKind::DetailBill)) {
        const QString& value = values[static_cast<size_t>(cell.slot)];
        // An empty value is skipped, not typed, so this cannot clear a cell: typing only the
        // designer and cost clerk leaves an address entered earlier in place.
        if (!value.isEmpty()) TypeOverHeaderCell(bill, cell.row, cell.col, value);
    }
}

void ExpectBillsShow(CDetailListDlg& lists, const HeaderValues& values) {
    const std::pair<const char*, CGrid1*> bills[] = {{"detailed bill", lists.m_detailGrid},
                                                     {"auxiliary list", lists.m_auxGrid},
                                                     {"main list", lists.m_mainGrid}};
    // Runs parallel to `bills`, as one index reads both, so the two lists must keep the same
    // order.
    const BillKind kinds[] = {BillKind::DetailBill, BillKind::AuxList, BillKind::MainList};
    const QString name = values[0].isEmpty() ? QStringLiteral("新工程") : values[0];
    for (size_t i = 0; i < std::size(bills); ++i) {
        SCOPED_TRACE(bills[i].first);
        const GridModel& grid = bills[i].second->Model();
        EXPECT_EQ(grid.text(kBillNameRow, kBillTitleCol), name);
        EXPECT_EQ(grid.text(kBillTitleRow, kBillTitleCol), name);
        for (const BillHeaderCell& cell : BillHeaderCells(kinds[i])) {
            // An unset field must show its bare label; a set one shows both, as in "项目地址:"
            // followed by "阳光路1号".
            EXPECT_EQ(grid.text(cell.row, cell.col),
                      QString::fromUtf8(cell.label) + values[static_cast<size_t>(cell.slot)]);
        }
    }
}

void OpenThroughOpenCommand(CTarvelloDlg& w) {
    // The hook takes the place of running the dialog, so the button is clicked directly and
    // AnswerNext is not needed. It stays set on this window after the call.
    w.ProjectFiles().m_runOpenDialog = [](COpneFileDlg& dialog) {
        QTest::mouseClick(dialog.OpenLocalButton(), Qt::LeftButton);
    };
    QPushButton* open = w.Button(IDC_OPEN);
    ASSERT_TRUE(open->isVisible() && open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
    QApplication::processEvents();
}

void NewThroughChooser(CTarvelloDlg& w) {
    bool chooserShown = false;
    AnswerNext<CChooseTempDlg>(&w, [&](CChooseTempDlg& chooser) {
        chooserShown = true;
        QTest::mouseClick(chooser.NextButton(), Qt::LeftButton);
        // A chooser left open would keep the click on the New button from returning.
        if (chooser.isVisible()) chooser.reject();
    });
    QTest::mouseClick(w.Button(IDC_NEW), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(chooserShown);
}

QString CoverValue(const GridModel& cover, const QString& label) {
    for (int r = 0; r < cover.rows(); ++r) {
        if (cover.text(r, 1) != label) continue;
        // The label's range and the value's range are each one merged cell: the value is the
        // text of the row after the label's range.
        QString value;
        // A label merged over columns 1 to 2 has col2 = 2, so the value is gathered from column 3
        // on. An empty result means the label is there without a value.
        for (int c = cover.cellArea(r, 1).col2 + 1; c < cover.cols(); ++c) value += cover.text(r, c);
        return value;
    }
    return QStringLiteral("<none>");
}

}  // namespace e2e
