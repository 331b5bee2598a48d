// The material details pop-up: its grid as it is laid out, how it is shown, the lines the hover
// tip writes and the shop page a click opens.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <optional>

#include "bills/CParticulars.h"
#include "core/ServiceHosts.h"
#include "grid/CGrid1.h"
#include "platform/Notice.h"

namespace {

// Drives the pop-up through its public calls and checks the grid model, the window's geometry and
// activation, and what a click sets off. Line varies only name and price, so brand, model and unit
// are the same in each row. The click test swaps in its own URL opener and notice handler, so each
// click ends in a recorded URL or a recorded notice. The service host and the notice handler
// outlive a single pop-up, so that test sets both again at its end.
MaterialLine Line(const char* name, double price) {
    MaterialLine m;
    m.name = QString::fromUtf8(name);
    m.brand = QStringLiteral("牌");
    m.model = QStringLiteral("型");
    m.unit = QStringLiteral("包");
    m.price = price;
    return m;
}

TEST(Particulars, GridLayout) {
    CParticulars popup;
    const GridModel& m = popup.Grid()->Model();
    EXPECT_EQ(m.cols(), 5);
    EXPECT_EQ(m.rows(), 12);
    EXPECT_EQ(m.fixedCols(), 1);
    EXPECT_EQ(m.fixedRows(), 2);
    // Column 0 has no width; the other four add up to 120 + 80 + 120 + 80 = 400, the width the
    // shown window is held to below.
    const int widths[] = {0, 120, 80, 120, 80};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(m.colWidth(c), widths[c]) << c;
    // Asked at column 3, inside the title's merged area, so the answer must be the whole span from
    // column 1 to 4.
    EXPECT_EQ(m.cellArea(0, 3), (GridArea{0, 1, 0, 4}));
    EXPECT_EQ(m.effectiveBackColor(0, 1), 0xD7D7D7u);
    EXPECT_EQ(m.text(0, 1), QStringLiteral("材料明细"));
    EXPECT_EQ(m.cell(0, 1).alignment, 10);
    EXPECT_EQ(m.rowHeight(0), 30);
    const char* headers[] = {"", "材料名称", "品牌", "规格", "单价"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(m.text(1, c), QString::fromUtf8(headers[c])) << c;
    for (int r = 1; r < 12; ++r) {
        EXPECT_EQ(m.rowHeight(r), 25) << r;
        for (int c = 1; c < 5; ++c) EXPECT_EQ(m.cell(r, c).alignment, 10) << r << "," << c;
        // The r > 1 in the condition skips the header row, whose texts are checked above.
        for (int c = 0; c < 5 && r > 1; ++c) EXPECT_TRUE(m.text(r, c).isEmpty()) << r << "," << c;
    }
    EXPECT_EQ(popup.property("skin").toString(), QStringLiteral("Particularsdialog"));
}

TEST(Particulars, CreatedHiddenAndNeverActivated) {
    QWidget mainWindow;
    mainWindow.resize(800, 600);
    mainWindow.show();
    mainWindow.activateWindow();
    // The activation checks below prove something only if the main window is active before the
    // pop-up appears.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));

    CParticulars popup(&mainWindow);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.size(), QSize(400, 400));
    EXPECT_TRUE(popup.isWindow());
    EXPECT_TRUE(popup.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);

    QList<MaterialLine> lines;
    // Twelve lines, priced 25.25 to 36.25: two more than the grid has rows for.
    for (int i = 0; i < 12; ++i) lines << Line("水泥", 25.25 + i);
    popup.ShowMaterials(lines.mid(0, 3), QPoint(300, 200));
    // Pending window events are handled first, so an activation caused by showing the pop-up would
    // be seen below.
    QApplication::processEvents();
    EXPECT_TRUE(popup.isVisible());
    // The height follows the number of lines: three give 25 * 3 + 56 = 131.
    EXPECT_EQ(popup.geometry(), QRect(300, 200, 400, 25 * 3 + 56));
    EXPECT_EQ(popup.Grid()->size(), QSize(400, 25 * 3 + 56));
    EXPECT_EQ(QApplication::activeWindow(), &mainWindow);
    EXPECT_FALSE(popup.isActiveWindow());

    // At most ten lines: rows 2 to 11.
    popup.ShowMaterials(lines, QPoint(10, 20));
    const GridModel& m = popup.Grid()->Model();
    EXPECT_EQ(m.text(2, 1), QStringLiteral("水泥"));
    EXPECT_EQ(m.text(2, 2), QStringLiteral("牌"));
    EXPECT_EQ(m.text(2, 3), QStringLiteral("型"));
    // The price shows one decimal with halves rounded up: 25.25 gives 25.3, where rounding to even
    // would give 25.2.
    EXPECT_EQ(m.text(2, 4), QStringLiteral("25.3/包"));
    // Row 11 holds the tenth line, 25.25 + 9 = 34.25. The lines at 35.25 and 36.25 get no row.
    EXPECT_EQ(m.text(11, 4), QStringLiteral("34.3/包"));
    EXPECT_EQ(m.rows(), 12);
    popup.HidePopup();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &mainWindow);
}

TEST(Particulars, ShopFrontPageUrl) {
    struct Case {
        const char* host;
        const char* url;  // nullptr: none
    };
    // Blanks around a host are trimmed and a numeric port is kept; a path, user, query, inner
    // blank or non-numeric port gives no URL at all.
    const Case cases[] = {
        {"127.0.0.1:8080", "http://127.0.0.1:8080/"},
        {" shop.example.com ", "http://shop.example.com/"},
        {"", nullptr},
        {"   ", nullptr},
        {"a b/../x", nullptr},
        {"host/path", nullptr},
        {"user@host", nullptr},
        {"host:port", nullptr},
        {"host?q=1", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> url = ShopFrontPageUrl(QString::fromUtf8(c.host));
        if (c.url) {
            ASSERT_TRUE(url.has_value()) << c.host;
            EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromUtf8(c.url)) << c.host;
        } else {
            // The message is evaluated only when the check fails, that is when url holds a value,
            // so the dereference is valid.
            EXPECT_FALSE(url.has_value()) << c.host << " " << url->toString().toStdString();
        }
    }
}

// Clicks a cell of the pop-up's grid as the user would.
void ClickCell(CParticulars& popup, int row, int col) {
    CGrid1* grid = popup.Grid();
    const QRect cell = grid->CellRect(row, col);
    // The click goes to the viewport, the widget that receives a scroll area's mouse events, at
    // the centre of the cell's rectangle.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

TEST(Particulars, EveryClickOpensTheShopOrTellsTheNetworkIsMissing) {
    CParticulars popup;
    // One line fills row 2 only, which leaves row 4 as the empty cell to click.
    popup.FillMaterialLines({Line("砂浆", 3)});
    popup.ShowBeside(QPoint(0, 0), 4);
    QApplication::processEvents();
    QStringList opened;
    // Stands in for the real opener: records the URL and reports success, so no browser starts.
    popup.m_openUrl = [&](const QUrl& url) {
        opened << url.toString();
        return true;
    };
    QStringList notices;
    const NoticeHandler previous =
        SetNoticeHandler([&](const QString& text, const QString&) { notices << text; });

    const std::pair<int, int> cells[] = {{0, 2}, {1, 1}, {4, 3}, {2, 1}};  // title, header, empty, filled
    ASSERT_TRUE(SetServiceHost(ServiceEndpoint::DataHost, QStringLiteral("127.0.0.1:8080")));
    for (const auto& [r, c] : cells) ClickCell(popup, r, c);
    // Four clicks, four equal URLs: the cell clicked makes no difference.
    EXPECT_EQ(opened, QStringList(4, QStringLiteral("http://127.0.0.1:8080/")));
    EXPECT_TRUE(notices.isEmpty());

    for (const char* host : {"", "a b/../x"}) {
        opened.clear();
        notices.clear();
        // Setting an unusable host succeeds; it is the click that turns it down, with one notice
        // and nothing opened.
        ASSERT_TRUE(SetServiceHost(ServiceEndpoint::DataHost, QString::fromUtf8(host)));
        ClickCell(popup, 2, 1);
        EXPECT_TRUE(opened.isEmpty()) << host;
        ASSERT_EQ(notices.size(), 1) << host;
        EXPECT_TRUE(notices[0].contains(QStringLiteral("网络"))) << host;
    }
    // The test's handler refers to the local notices list, so it must not stay installed once that
    // list is gone.
    SetNoticeHandler(previous);
    SetServiceHost(ServiceEndpoint::DataHost, QString());
    // The layout is as the click found it.
    EXPECT_EQ(popup.Grid()->Model().text(0, 1), QStringLiteral("材料明细"));
    EXPECT_EQ(popup.Grid()->Model().rows(), 12);
}

}  // namespace
