#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

#include "app/account/RememberedSignIn.h"
#include "bills/CDetailListDlg.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "prompts/CTipsDlg.h"
#include "table/BudgetTexts.h"
#include "table/CTableDlg.h"
#include "tests/app/MainWindowFixture.h"

namespace {

using namespace main_window_test;

QByteArray MappedLibraries() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// Answers the next real save prompt with Cancel once it is on screen; keeps a picture of the
// window with the prompt over it.
void CancelNextPrompt(QWidget* window, QImage* picture) {
    QTimer::singleShot(50, window, [window, picture] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* prompt = qobject_cast<CTipsDlg*>(w);
            if (!prompt || !prompt->isVisible()) continue;
            if (picture) {
                *picture = window->grab().toImage();
                QPainter painter(picture);
                painter.drawPixmap(prompt->geometry().topLeft() - window->geometry().topLeft(), prompt->grab());
            }
            prompt->CancelButton()->click();
            return;
        }
        CancelNextPrompt(window, picture);
    });
}

using MainWindowLook = MainWindowFixture;

// Rooms whose items are priced so that amounts run from five to eight digits before the point.
void BuildBudgetOfAmounts(CTableDlg& t) {
    g_appData.m_gridReady = 1;
    const double prices[] = {1000.25, 24475.5, 833333.3, 8000000.};
    for (int i = 0; i < 4; ++i) {
        t.AddEditedRoom(MeasuredRoom(QStringLiteral("卧室%1").arg(i + 1), 4, 3, 2.8, 0));
        LibraryItem item = PricedItem(QStringLiteral("吊顶%1").arg(i + 1));
        item.main = prices[i];
        item.laborcost = prices[i] / 100;
        MaterialLine material;
        material.name = QStringLiteral("乳胶漆%1").arg(i + 1);
        material.unit = QStringLiteral("L");
        material.price = prices[i];
        material.num = 1;
        material.kind = QStringLiteral("1");
        material.classify = QStringLiteral("主材");
        item.mainMaterials = {material};
        material.kind = QStringLiteral("0");
        material.classify = QStringLiteral("辅材");
        item.auxiliaryMaterials = {material};
        t.m_currentItem = item;
        t.AddItemRow(t.RowCount() - 1 + BudgetTable::kFirstRow, 1);
    }
    g_appData.m_modified = 1;
}

// Cells of a shown grid whose one-line number the grid would cut: the text is wider than the
// room the cell gives it, even in the font the grid shrinks it to.
QStringList CutNumbers(const CGrid1& grid) {
    const GridModel& m = grid.Model();
    const GridPainter painter;
    QStringList cut;
    for (int r = 0; r < m.rows(); ++r) {
        for (int c = 0; c < m.cols(); ++c) {
            const GridCell& cell = m.cell(r, c);
            const QString& text = cell.text;
            if (text.isEmpty() || cell.wrapText || m.mergedAreaAt(r, c) || m.colWidth(c) == 0 ||
                m.rowHeight(r) == 0)
                continue;
            if (!text.front().isDigit() && !text.startsWith(QStringLiteral("¥"))) continue;
            int room = m.colWidth(c) - 2 * GridPainter::kPaddingX - 1;
            if (const QImage* image = cell.imageKey().isEmpty() ? nullptr : m.image(cell.imageKey()))
                room -= image->width() + GridPainter::kPaddingX;
            const QFont drawn = GridPainter::fittedFont(painter.font(m.effectiveFont(r, c)), text, room);
            if (QFontMetricsF(drawn).horizontalAdvance(text) > room)
                cut << QStringLiteral("%1,%2 %3 in %4").arg(r).arg(c).arg(text).arg(m.colWidth(c));
        }
    }
    return cut;
}

// At the window's starting size and at larger ones, in the table and the three bills.
TEST_F(MainWindowLook, EveryAmountShowsWholeInTheTableAndTheBills) {
    CTarvelloDlg& w = Make();
    w.show();
    w.OnShowBudgetTable();
    BuildBudgetOfAmounts(*w.TablePage());
    const QString biggest = FormatMoney(12 * (8000000. + 80000.));  // ¥96960000.00
    for (const QSize size : {w.size(), QSize(1366, 740), QSize(1600, 960)}) {
        SCOPED_TRACE(size.width());
        w.resize(size);
        w.OnReturnToBudgetTable();
        QApplication::processEvents();
        CGrid1& table = *w.TablePage()->m_grid;
        bool shown = false;
        for (int r = 0; r < table.GetRows() && !shown; ++r)
            shown = table.Model().text(r, BudgetCol::kTotal) == biggest;
        EXPECT_TRUE(shown) << biggest.toStdString();
        EXPECT_EQ(CutNumbers(table).join(QStringLiteral("; ")), QString());
        const int lists[] = {LIST_PAGE_DETAIL_BILL, LIST_PAGE_AUX_MATERIALS, LIST_PAGE_MAIN_MATERIALS};
        for (const int code : lists) {
            SCOPED_TRACE(code);
            SendMessage(&w, WM_SHOW_LIST_PAGE, 0, code);
            QApplication::processEvents();
            const CGrid1& list = *w.ListPage()->CurrentGrid();
            EXPECT_EQ(CutNumbers(list).join(QStringLiteral("; ")), QString());
            bool eightDigits = false;
            for (int r = 0; r < list.GetRows() && !eightDigits; ++r) {
                for (int c = 0; c < list.GetCols() && !eightDigits; ++c)
                    eightDigits =
                        list.Model().text(r, c).contains(QRegularExpression(QStringLiteral("^¥?\\d{8}\\.")));
            }
            EXPECT_TRUE(eightDigits);
        }
    }
    g_appData.m_modified = 0;
    w.close();
}

// Larger, smaller and back: the first budget row is in view after each resize unless the
// current cell was in view, which then stays in view.
TEST_F(MainWindowLook, ResizingKeepsTheFirstBudgetRowInView) {
    CTarvelloDlg& w = Make();
    w.show();
    w.OnShowBudgetTable();
    BuildBudget(12);  // more rows than the window holds; the last added row is current
    QApplication::processEvents();
    CGrid1& grid = *w.TablePage()->m_grid;
    // The current cell scrolled out of view: the larger window shows the rows from the top.
    grid.ScrollRowToTop(BudgetTable::kFirstRow);
    ASSERT_FALSE(grid.IsRowInView(grid.CurrentRow(), grid.CurrentCol()));
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    w.resize(1600, 960);
    QApplication::processEvents();
    EXPECT_TRUE(grid.IsRowInView(BudgetTable::kFirstRow, 1));
    // The current cell in view stays in view through smaller and larger windows.
    grid.SetCurrentCell(BudgetTable::kFirstRow + 5, 3);
    for (const QSize size : {QSize(1205, 700), QSize(1366, 740), QSize(1205, 820)}) {
        SCOPED_TRACE(size.height());
        w.resize(size);
        QApplication::processEvents();
        EXPECT_TRUE(grid.IsRowInView(grid.CurrentRow(), grid.CurrentCol()));
    }
    // A current cell off screen leaves the first row at the top.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    ASSERT_FALSE(grid.IsRowInView(grid.CurrentRow(), grid.CurrentCol()));
    w.resize(1300, 800);
    QApplication::processEvents();
    EXPECT_TRUE(grid.IsRowInView(BudgetTable::kFirstRow, 1));
    g_appData.m_modified = 0;
    w.close();
}

// The executable never links the web engine: the account pages load it as a plugin on demand.
// CTest runs each test in a process of its own; run together, an account test may have loaded it.
TEST_F(MainWindowLook, NoWebEngineAfterStartUpOrTheSavePrompt) {
    if (MappedLibraries().contains("WebEngine")) GTEST_SKIP() << "an earlier test of this process opened a web page";
    CTarvelloDlg& w = Make();
    w.m_pageHooks.prompt = nullptr;  // the real prompt
    w.show();
    QApplication::processEvents();
    EXPECT_FALSE(MappedLibraries().contains("WebEngine"));
    w.OnShowBudgetTable();
    BuildBudget(1);
    CancelNextPrompt(&w, nullptr);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(MappedLibraries().contains("WebEngine"));
    g_appData.m_modified = 0;
    w.close();
}

// Pictures of the window in each view, for a person to look at: written only when
// PELLINVALE_SCREENSHOT_DIR names a folder.
TEST_F(MainWindowLook, Screenshots) {
    const QString folder = qEnvironmentVariable("PELLINVALE_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "PELLINVALE_SCREENSHOT_DIR not set";
    RememberedSignIn::Store(QStringLiteral("张工"), QString(), false);
    CTarvelloDlg& w = Make();
    w.show();
    QApplication::processEvents();
    auto save = [&](const char* name) {
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    };
    save("start-page");
    w.OnShowBudgetTable();
    BuildBudget(2);
    save("table");
    const std::pair<int, const char*> lists[] = {{LIST_PAGE_DETAIL_BILL, "detail-bill"},
                                                 {LIST_PAGE_AUX_MATERIALS, "aux-list"},
                                                 {LIST_PAGE_MAIN_MATERIALS, "main-list"}};
    for (const auto& [code, name] : lists) {
        SendMessage(&w, WM_SHOW_LIST_PAGE, 0, code);
        save(name);
    }
    w.OnReturnToBudgetTable();
    w.m_pageHooks.prompt = nullptr;
    QImage prompt;
    CancelNextPrompt(&w, &prompt);
    w.close();
    EXPECT_TRUE(prompt.save(folder + QStringLiteral("/save-prompt.png")));
    EXPECT_TRUE(w.IsSignedIn());
    save("signed-in");
    g_appData.m_modified = 0;
    w.close();
}

}  // namespace
