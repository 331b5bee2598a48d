#pragma once

// The texts the budget table and the detailed bill show, computed from the records alone. Every
// number has two decimals, rounded by FormatShown and formatted without the user's locale; a value
// that rounds to zero is shown as 0.00, never as -0.00 (binary residue of incremental sums).

#include <QString>
#include <array>

#include "core/Records.h"

// Columns of a budget row, shared by the table grid and the detailed bill (which has no 17).
namespace BudgetCol {
constexpr int kProject = 1;  // trade (projectName), merged over the run
constexpr int kNumber = 2;   // number within the run
constexpr int kName = 3;
constexpr int kDesc = 4;  // a room row: the area label
constexpr int kUnit = 5;  // a room row: the room subtotal
constexpr int kQuantity = 6;
constexpr int kLoss = 7;
constexpr int kMain = 8;
constexpr int kMainProfit = 9;
constexpr int kAux = 10;
constexpr int kAuxProfit = 11;
constexpr int kLabor = 12;
constexpr int kLaborProfit = 13;
constexpr int kMaterialSubtotal = 14;
constexpr int kLaborSubtotal = 15;
constexpr int kTotal = 16;
constexpr int kOperation = 17;  // table only: the delete image
constexpr int kLastMirrored = 16;
constexpr int kTableCols = 18;
}  // namespace BudgetCol

// The fixed amount of hardware and consumables carried on top of the rows while the box is ticked.
constexpr double kHardwareSurcharge = 371.88;

QString FormatAmount(double value);                          // "%0.2f": quantities and unit prices
QString FormatPercent(double percent);                       // "%0.2f%" of a value already in percent
QString FormatRate(double fraction);                         // a rate held as a fraction, shown in percent
QString FormatMoney(double value);                           // "¥%0.2f": columns 14 to 16
QString FormatRoomSubtotal(double total);                    // "结算：¥%0.2f " (column 5 of a room row)
QString FormatProjectTotal(double total);                    // "总价：%0.2f元" (title row)
QString FormatPricePerSquareMetreLine(double price);         // first foot row of the detailed bill
QString FormatProjectTotalLine(double total, double labor);  // second foot row of the detailed bill
QString FormatPageSummary(double price, double area);        // the text under the table grid
QString BillSignatureLine();                                 // last foot row of the detailed bill

// The area label of a room row: the text drawn into the table's bitmap, the bitmap's key and the
// detailed bill's plain text.
QString AreaLabelText(double area);
QString AreaLabelKey(double area);
QString AreaBillText(double area);

// A unit price with its profit rate applied, as the money formula computes it.
double PriceWithProfit(double price, double profit);

// Texts of columns 1 to 16 of a construction row (index 0 unused); the hidden profit columns
// 9, 11 and 13 stay empty, as a new row shows them.
using RowTexts = std::array<QString, BudgetCol::kLastMirrored + 1>;
RowTexts ConstructionRowTexts(const TableRow& row, int runNumber);

// Rooms of the budget by kind, counted from their names.
struct RoomCounts {
    int bedrooms = 0;
    int livingRooms = 0;
    int bathrooms = 0;
    int kitchens = 0;
    int balconies = 0;
};
enum class RoomKind { LivingRoom, Bathroom, Kitchen, Bedroom, Balcony, Other };
// The first of "厅", "卫生间", "厨房", "卧", "阳台" that the name holds decides.
RoomKind RoomKindOfName(const QString& name);

// "(总面积:<area>平米(1室1厅...))", or "(总面积:<area>平米)" without counted rooms.
QString HouseSummaryText(double buildingArea, const RoomCounts& counts, int decimals);
