#pragma once

// The plain records that every part of the program passes around. All are value types:
// they own their strings and lists and copy member by member.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// Room-type codes, the values of QuantityFormula::serial.
enum RoomType : int {
    ROOM_TYPE_DEFAULT = 0,
    ROOM_TYPE_MASTER_BEDROOM = 1,  // 主卧
    ROOM_TYPE_LIVING_ROOM = 2,     // 客厅
    ROOM_TYPE_KITCHEN = 3,         // 厨房
    ROOM_TYPE_BATHROOM = 4,        // 卫生间
    ROOM_TYPE_BALCONY = 5,         // 阳台
    ROOM_TYPE_CUSTOM = 6,          // 自定义
    ROOM_TYPE_SECOND_BEDROOM = 7,  // 次卧
};

constexpr int kRoomTypeCount = 7;
// Number of entries of ConstructionItem::amountSlots: the default slot and the seven room types.
constexpr int kAmountSlotCount = 8;
// An amountSlots entry that names no amount line.
constexpr int kNoAmountLine = -1;

// The seven room types in display order (主卧, 次卧, 客厅, 厨房, 卫生间, 阳台, 自定义), which is
// also the order of amountSlots after the default slot and of CAppData::m_roomTypeItems.
constexpr std::array<int, kRoomTypeCount> kRoomTypeSlotOrder = {
    ROOM_TYPE_MASTER_BEDROOM, ROOM_TYPE_SECOND_BEDROOM, ROOM_TYPE_LIVING_ROOM, ROOM_TYPE_KITCHEN,
    ROOM_TYPE_BATHROOM,       ROOM_TYPE_BALCONY,        ROOM_TYPE_CUSTOM};

// Index into amountSlots for a room-type code (0 for the default line), or -1 for an unknown code.
int AmountSlotOfRoomType(int roomTypeCode);
// Room-type code held by an amountSlots index (0 to 7), or -1 for an index out of range.
int RoomTypeOfAmountSlot(int slot);
// Position of a room type in display order (0 to 6), or -1 for the default or an unknown code.
int DisplayIndexOfRoomType(int roomTypeCode);
// The Chinese name of a room-type code 1 to 7 (主卧 … 次卧); empty for any other code.
QString RoomTypeName(int roomTypeCode);
// The seven room-type names in code order (主卧, 客厅, 厨房, 卫生间, 阳台, 自定义, 次卧): the room
// names a template without its own room line uses.
QStringList RoomTypeNamesInCodeOrder();

// One material of a construction item.
struct MaterialLine {
    QString kind;
    QString name;
    QString classify;  // "主材" marks a main material
    QString model;
    QString unit;
    double price = 0;
    double itemProfit = 0;
    double num = 0;
    QString brand;
    QString desc;
    QString goods_id;
    QString pack_unit;
    double pack_num = 0;
    double itemLoss = 0;
    QString serial;
    QString goods_id_type;
    int bSelect = 1;
};

// An amount line: how an item's quantity follows from a room.
struct QuantityFormula {
    double serial = 0;
    double bDefault = 0;
    double Area = 0;
    double LaterArea = 0;
    double WindowArea = 0;
    double DoorArea = 0;
    double perimeter = 0;
    double WindowPerimeter = 0;
    double DoorPerimeter = 0;
    double length = 0;
    double width = 0;
    double DoorWidth = 0;
    double DoorCount = 0;
    double height = 0;
    double constant = 0;
    QString RoomName;
};

// One priced piece of work.
struct ConstructionItem {
    QString projectName;
    QString kind;
    QString projectId;
    QString constructionId;
    QString name;
    QString desc;
    // Per slot (default, then the room types in display order) the index into `amounts`
    // of the line that applies, or kNoAmountLine.
    std::array<int, kAmountSlotCount> amountSlots = {kNoAmountLine, kNoAmountLine, kNoAmountLine,
                                                     kNoAmountLine, kNoAmountLine, kNoAmountLine,
                                                     kNoAmountLine, kNoAmountLine};
    QString unit;
    double num = 0;
    double loss = 0;
    double main = 0;
    double profit = 0;
    double auxiliary = 0;
    double auxprofit = 0;
    double laborcost = 0;
    double laborprofit = 0;
    QList<MaterialLine> auxiliaryMaterials;
    QList<MaterialLine> mainMaterials;
    QList<QuantityFormula> amounts;
    QuantityFormula currentAmount;
    bool marked = false;
};

// Handle of an item's node in a tree of the item pane or the template editor; 0 = none.
using TreeItemHandle = quintptr;

// An item as held in the loaded quota library.
struct LibraryItem : ConstructionItem {
    QString syncName;
    TreeItemHandle treeItem = 0;
};

// True for the names of the placeholder items ("自定义", "自定义项目"), which stand for a new
// custom item of their trade and never become a budget row.
bool IsPlaceholderItem(const QString& name);

// A door or a window of a room.
struct Opening {
    double width = 0;
    double height = 0;
    double area = 0;
    double perimeter = 0;
    QString name;
};

// An opening of the given size with its area and perimeter derived from it.
Opening OpeningOfSize(double width, double height, const QString& name = {});

// The room part of a table row.
struct RoomGeometry;

// Floor area, perimeter and wall area of a stored room from its length, width, height and
// measuring mode `checkType`: 0 area and perimeter typed (carried in length and width),
// 1 length x width, 2 area typed (stored as a length and width whose product is rounded to the
// nearest whole number; a project file's finely written split gives the area to the hundredth,
// which its reader sets). A mode outside 0-2 measures as mode 1.
void MeasureRoom(RoomGeometry& room);

// The measuring mode of a room whose area alone was typed.
constexpr int kRoomAreaTyped = 2;

// `value` rounded to two decimals: the area of a room measured by its area alone.
double RoundToHundredths(double value);
// `value` to six decimals, for what the program derives from other numbers (a quantity, an item's
// price from its materials): 4.2 x 3.5 is 14.7, not the 14.700000000000001 of binary arithmetic,
// so the live value is the one a saved file gives back and files stay short. Values of 1e15 and
// more, and those that are not finite, have no decimals left to round and stay as they are.
double RoundToSixDecimals(double value);

struct RoomGeometry {
    QString name;
    double length = 0;
    double width = 0;
    double height = 0;
    QList<Opening> doors;
    QList<Opening> windows;
    double area = 0;
    double perimeter = 0;
    double wallArea = 0;
    int checkType = 0;
    int roomType = 0;
};

// The money of a construction row as TableRow::ComputeMoney makes it, or a sum of rows' money (a
// room's, the project's). Sums change only by += and -= of a row's money, so every path that adds,
// removes or reprices a row moves all six amounts alike.
struct RowMoney {
    double laborSubtotal = 0;     // labour with profit
    double materialSubtotal = 0;  // materials with profit and loss
    double total = 0;             // materialSubtotal + laborSubtotal
    double laborCost = 0;         // labour at cost
    double materialCost = 0;      // materials at cost, with loss
    double costTotal = 0;         // materialCost + laborCost

    RowMoney& operator+=(const RowMoney& other);
    RowMoney& operator-=(const RowMoney& other);
};

// One row of the budget table: a room row or a construction row. A construction row's money is
// its own; a room row's is the sum of its construction rows.
struct TableRow : RowMoney {
    QString kind;  // "room" or "construct"
    RoomGeometry room;
    ConstructionItem construction;

    RowMoney& Money() { return *this; }
    const RowMoney& Money() const { return *this; }
    // Recomputes the six money fields from `construction`.
    void ComputeMoney();
};

// One group of bill notes.
struct DescriptionGroup {
    QString name;
    int site = 0;
    int bShow = 0;
    QStringList lines;
};

// One system template of the catalogue.
struct TemplateCatalogEntry {
    QString fileId;
    QString name;
    QString systemName;
    QString url;
    QString query;
};

// A (kind, category) pair of the loaded template, in file order.
struct ProjectKindEntry {
    QString kind;
    QString projectName;
};
