// A budget-like table in a window, to try the grid by hand:
//   GridDemo                       opens the window
//   GridDemo --shot a.png b.png    saves the window, then the window scrolled down and right
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>

#include "grid/CGrid1.h"

namespace {

constexpr quint32 kHeaderBack = 0xD5D6DA;
constexpr quint32 kAddRowBack = 0xEDEDED;
// Columns 0, 9, 11 and 13 have no width: the fixed column and the three 利润 columns, which keep
// their place in the numbering but take no room.
constexpr int kColWidths[18] = {0, 49, 30, 126, 169, 36, 49, 49, 83, 0, 83, 0, 83, 0, 58, 58, 58, 35};

// One line of the budget. `loss` is a fraction (0.05 prints as 5.00%); `main`, `aux` and `labour`
// are prices per unit of `qty`.
struct DemoItem {
    const char* trade;
    const char* name;
    const char* desc;
    const char* unit;
    double qty, loss, main, aux, labour;
};

// Items of one trade must stand next to each other, because AddRoom numbers and merges runs of
// neighbouring equal trades.
const DemoItem kItems[] = {
    {"地面工程", "铺地砖", "800×800抛光砖，1:3水泥砂浆找平，专用瓷砖胶铺贴，十字卡控制缝宽", "平方米", 15.2,
     0.05, 120, 18.5, 45},
    {"地面工程", "地砖填缝剂", "彩色填缝剂，颜色与砖面协调", "平方米", 15.2, 0.03, 0, 6, 4},
    {"墙面工程", "墙面铺瓷砖", "300×600墙砖，瓷砖背胶处理，薄贴法施工", "平方米", 28.6, 0.06, 95, 16, 52},
    {"墙面工程", "墙面乳胶漆", "批刮腻子两遍，打磨，乳胶漆一底两面", "平方米", 42.3, 0, 0, 22, 18},
    {"墙面工程", "石膏线安装", "成品石膏线，粘贴牢固，接缝平整", "米", 16.8, 0.05, 12, 3, 8},
    {"水电工程", "PPR水管", "4分PPR热熔管，打压试验合格", "米", 26, 0.02, 15, 4, 12},
    {"水电工程", "4平方单芯线", "阻燃铜芯线，穿管敷设", "米", 60, 0.03, 4.6, 1.2, 2.5},
    {"木作工程", "成品套装门", "实木复合门含门套、五金，上门安装", "套", 1, 0, 1680, 30, 150},
};

const char* const kRooms[] = {"主卧", "次卧", "客厅", "厨房", "卫生间", "阳台", "书房", "儿童房"};

QImage MakeIcon(const QColor& color, bool plus) {
    QImage image(18, 18, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2.2));
    if (plus) {
        // The 2.2 pen reaches 1.1 beyond the ellipse, from 0.4 to 17.6, and so stays inside the 18
        // pixels.
        p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
        p.drawLine(QPointF(9, 5), QPointF(9, 13));
        p.drawLine(QPointF(5, 9), QPointF(13, 9));
    } else {
        p.drawLine(QPointF(4, 4), QPointF(14, 14));
        p.drawLine(QPointF(14, 4), QPointF(4, 14));
    }
    return image;
}

QString Money(double v) { return QString::asprintf("¥%0.2f", v); }
QString Number(double v) { return QString::asprintf("%0.2f", v); }

// Lays out the title in row 0, a two-level header in rows 1 and 2, and the row with the `new_file`
// icon in row 3. Only the first three are fixed; AddRoom later inserts above row 3, which pushes
// the icon row down to the end.
void BuildHeader(CGrid1& grid) {
    grid.SetCols(18);
    grid.SetRows(4);
    grid.SetFixedRows(3);
    grid.SetFixedCols(1);
    for (int c = 0; c < 18; ++c) grid.Column(c).SetWidth(kColWidths[c]);

    grid.Range(0, 1, 0, 17).SetBackColor(0xFFFFFF);
    grid.Cell(0, 1).SetText("翠湖花园7栋1单元302装修预算(总面积:98.50平米(3室2厅1厨2卫1阳台))");
    grid.Range(0, 1, 0, 13).Merge();
    grid.Cell(0, 1).SetAlignment(GridAlign::kCentreMiddle);
    grid.Range(0, 14, 0, 17).Merge();
    grid.Cell(0, 14).SetLocked(true);
    grid.Range(0, 1, 0, 17).SetFontBold(true);
    grid.Cell(0, 1).SetFontSize(12);
    grid.Cell(0, 14).SetFontSize(12);
    grid.SetRowHeight(0, 31);

    grid.Range(1, 1, 2, 17).SetBackColor(kHeaderBack);
    grid.Range(1, 1, 2, 17).SetAlignment(GridAlign::kCentreMiddle);
    grid.Cell(1, 1).SetText("工艺项目");
    grid.Range(1, 1, 2, 3).Merge();
    struct Header {
        int col;
        const char* text;
    };
    // Columns with a single heading, merged over both header rows. Columns 8 to 13 are absent
    // because they have two levels: 单价 above, and the six price names below.
    const Header spanning[] = {{4, "取材标准及施工说明"}, {5, "单位"},      {6, "工程量"}, {7, "损耗"},
                               {14, "材料小计"},          {15, "人工小计"}, {16, "合计"},  {17, "操作"}};
    for (const Header& h : spanning) {
        grid.Cell(1, h.col).SetText(h.text);
        grid.Range(1, h.col, 2, h.col).Merge();
    }
    grid.Cell(1, 8).SetText("单价");
    grid.Range(1, 8, 1, 13).Merge();
    const char* const unitPrices[] = {"主料", "利润", "辅料", "利润", "人工", "利润"};
    for (int i = 0; i < 6; ++i) grid.Cell(2, 8 + i).SetText(unitPrices[i]);

    grid.Range(3, 1, 3, 17).Merge();
    grid.Cell(3, 1).SetAlignment(GridAlign::kCentreMiddle);
    grid.Cell(3, 1).SetImage("new_file");
    grid.Range(3, 1, 3, 17).SetBackColor(kAddRowBack);
    grid.SetRowHeight(3, 30);
}

// Inserts one room at `row`, a heading followed by a row for each entry of kItems, and leaves
// `row` just past it, where the next room goes. With eight items a room takes 9 rows: the first
// fills rows 3 to 11 and returns 12.
void AddRoom(CGrid1& grid, int roomIndex, int& row) {
    grid.InsertRows(row, 1);
    grid.Range(row, 1, row, 17).SetBackColor(0xF7F3EE);
    grid.Cell(row, 1).SetText(kRooms[roomIndex % 8]);
    grid.Range(row, 1, row, 3).Merge();
    grid.Cell(row, 1).SetAlignment(GridAlign::kCentreMiddle);
    grid.Cell(row, 1).SetFontBold(true);
    grid.Cell(row, 4).SetText(QString::asprintf("面积 : %0.2f平米", 10.5 + roomIndex * 3.25));
    grid.Cell(row, 4).SetAlignment(GridAlign::kLeftMiddle);
    grid.Range(row, 5, row, 16).Merge();
    grid.Cell(row, 5).SetAlignment(GridAlign::kRightMiddle);
    grid.Cell(row, 17).SetImage("del");
    grid.Cell(row, 17).SetAlignment(GridAlign::kCentreMiddle);
    grid.Range(row, 1, row, 17).SetLocked(true);
    grid.SetRowHeight(row, 34);
    // Remembered because the heading shows the room's total, which is known only after the loop.
    const int roomRow = row++;

    double roomTotal = 0;
    int runStart = row;
    int runNumber = 0;
    for (const DemoItem& item : kItems) {
        grid.InsertRows(row, 1);
        // The first item always opens a run, and the test short-circuits before reading a cell
        // that has no text yet. Later items are compared with the trade in the first row of the
        // current run. In the first room the runs are rows 4-5, 6-8, 9-10 and 11, numbered from 1
        // each time.
        const bool newRun = row == runStart || grid.Cell(runStart, 1).GetText() != item.trade;
        if (newRun) {
            runStart = row;
            runNumber = 0;
        }
        ++runNumber;
        // Each further room has 10% of the base quantity more, so the rooms differ in their
        // amounts.
        const double qty = item.qty * (1 + 0.1 * roomIndex);
        // Loss raises the material cost but not the labour. In room 0 the first item gives 15.2 *
        // 1.05 * 138.5 = 2210.46 for material and 15.2 * 45 = 684 for labour.
        const double material = qty * (1 + item.loss) * (item.main + item.aux);
        const double labour = qty * item.labour;
        roomTotal += material + labour;
        // The index is the column number, so the empty entries must stay: they stand for the
        // columns without width and for both ends, which the loop below skips.
        const QString texts[18] = {"",
                                   item.trade,
                                   QString::number(runNumber),
                                   item.name,
                                   item.desc,
                                   item.unit,
                                   Number(qty),
                                   QString::asprintf("%0.2f%%", item.loss * 100.0),
                                   Number(item.main),
                                   "",
                                   Number(item.aux),
                                   "",
                                   Number(item.labour),
                                   "",
                                   Money(material),
                                   Money(labour),
                                   Money(material + labour),
                                   ""};
        for (int c = 1; c < 17; ++c) grid.Cell(row, c).SetText(texts[c]);
        grid.Cell(row, 17).SetImage("del");
        grid.Range(row, 1, row, 17).SetWrapText(true);
        grid.Range(row, 1, row, 3).SetAlignment(GridAlign::kCentreMiddle);
        grid.Cell(row, 4).SetAlignment(GridAlign::kLeftTop);
        grid.Range(row, 5, row, 13).SetAlignment(GridAlign::kCentreMiddle);
        grid.Range(row, 14, row, 16).SetAlignment(GridAlign::kRightMiddle);
        grid.Range(row, 17, row, 17).SetAlignment(GridAlign::kCentreMiddle);
        grid.Range(row, 1, row, 17).SetLocked(true);
        // Must follow the lock of the whole row, which would otherwise cover it again; the
        // quantity is the one cell of an item row left unlocked.
        grid.Cell(row, 6).SetLocked(false);
        // Merges from the start of the run each time, so the area grows by one row with every item
        // of the same trade.
        if (!newRun) grid.Range(runStart, 1, row, 1).Merge();
        // Comes after the texts and the wrapping, on which the height of a wrapped row depends.
        grid.AutoFitRow(row);
        ++row;
    }
    // Column 5 is the first cell of the merged area 5 to 16 in the heading. The total adds
    // unrounded amounts, so it can differ by a cent from the sum of the printed ones.
    grid.Cell(roomRow, 5).SetText(QString::asprintf("结算：¥%0.2f ", static_cast<double>(roomTotal)));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* grid = new CGrid1(&window);
    window.setCentralWidget(grid);
    window.resize(1205, 700);

    // Held off while the table is built and switched on again once all rooms are in.
    grid->SetAutoRedraw(false);
    // The names are the keys that SetImage uses in BuildHeader and AddRoom, so they must match
    // there.
    grid->GetImages().Add(MakeIcon(QColor(0x2f, 0x80, 0xed), true), "new_file");
    grid->GetImages().Add(MakeIcon(QColor(0xd0, 0x40, 0x40), false), "del");
    BuildHeader(*grid);
    // The first row below the fixed header. Eight rooms of 9 rows move it from 3 to 75, where the
    // icon row ends up.
    int row = 3;
    for (int room = 0; room < 8; ++room) AddRoom(*grid, room, row);
    // The quantity of the first item in the first room, an unlocked cell.
    grid->Cell(4, 6).SetFocus();
    grid->SetAutoRedraw(true);

    QObject::connect(grid, &CGrid1::CellEdited, &window, [&window](int r, int c) {
        window.statusBar()->showMessage(QString("已修改单元格 (%1, %2)").arg(r).arg(c), 3000);
    });

    const QStringList args = app.arguments();
    const int shot = args.indexOf("--shot");
    // Both file names must follow the option: with `--shot a.png b.png` shot is 1 and 3 < 4 holds.
    // With fewer names the window opens as usual.
    if (shot >= 0 && shot + 2 < args.size()) {
        window.show();
        // Lets the pending layout and paint events run first, so that the picture and the scroll
        // bar's maximum used below belong to the shown window.
        QApplication::processEvents();
        window.grab().save(args[shot + 1]);
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        // A scroll bar keeps its value within its range, so 200 is a request that a smaller
        // maximum cuts down.
        grid->horizontalScrollBar()->setValue(200);
        QApplication::processEvents();
        window.grab().save(args[shot + 2]);
        return 0;
    }
    window.show();
    return app.exec();
}
