/*
 * Turns amounts, rates, areas and finished rows into the texts shown, keeping no state between
 * calls. Nearly every number passes through Fixed, which sets the two decimals and adds prefix and
 * suffix; the project total line works in whole hundredths instead, and the house summary takes
 * its decimals from the caller. Room names are sorted into kinds by the words they contain, and
 * the counts of those kinds feed the house summary.
 */
#include "table/BudgetTexts.h"

#include "platform/Numbers.h"

namespace {

constexpr int kDecimals = 2;

QString Fixed(double value, QStringView prefix = {}, QStringView suffix = {}) {
    return FormatShown(value, kDecimals, prefix, suffix);
}

QString Blanks(int count) { return QString(count, QLatin1Char(' ')); }

}  // namespace

QString FormatAmount(double value) { return Fixed(value); }

QString FormatPercent(double percent) { return Fixed(percent, {}, u"%"); }

// A loss of 0.05 is scaled to 5 and shown as "5.00%"; a value already in percent must go to
// FormatPercent instead.
QString FormatRate(double fraction) { return FormatPercent(fraction * 100.0); }

QString FormatMoney(double value) { return Fixed(value, u"¥"); }

QString FormatRoomSubtotal(double total) { return Fixed(total, u"结算：¥", u" "); }

QString FormatProjectTotal(double total) { return Fixed(total, u"总价：", u"元"); }

QString FormatPricePerSquareMetreLine(double price) { return Fixed(price, u"每平方米价格: ¥", u" 元 "); }

QString FormatProjectTotalLine(double total, double labor) {
    // The materials are what the shown total leaves after the shown labour, so the line adds up
    // to the fen however the three round.
    const long long totalUnits = ShownUnits(total, kDecimals);
    // With total 10.004 and labour 3.336 the units are 1000 and 334, leaving 666: 10.00 = 6.66 +
    // 3.34. Rounding the materials (6.668) on their own would show 6.67 and miss by a fen.
    const long long laborUnits = ShownUnits(labor, kDecimals);
    return QStringLiteral("工程总价: ¥") + FormatHundredths(totalUnits) +
           QStringLiteral(" 元=材料(含五金工具耗材、包装损耗)") + FormatHundredths(totalUnits - laborUnits) +
           QStringLiteral("元 + 人工") + FormatHundredths(laborUnits) + QStringLiteral("元");
}

QString FormatPageSummary(double price, double area) {
    return QStringLiteral("(综合单价 :¥") + Fixed(price) + QStringLiteral("元/平米，面积:") + Fixed(area) +
           QStringLiteral("平米)");
}

QString BillSignatureLine() {
    return QStringLiteral("客户签字:") + Blanks(27) + QStringLiteral("设计师签字:") + Blanks(49) +
           QStringLiteral("日期:") + Blanks(8) + QStringLiteral("年") + Blanks(5) + QStringLiteral("月") +
           Blanks(4) + QStringLiteral("日");
}

QString AreaLabelText(double area) { return Fixed(area, u"面积 : ", u"平米"); }

QString AreaLabelKey(double area) { return Fixed(area, u"面积"); }

QString AreaBillText(double area) { return Fixed(area, u"面积:", u"平米"); }

// The rate is a fraction: 100 at 0.1 gives 110, and a rate of 0 leaves the price unchanged.
double PriceWithProfit(double price, double profit) { return (profit + 1.0) * price; }

RowTexts ConstructionRowTexts(const TableRow& row, int runNumber) {
    const ConstructionItem& c = row.construction;
    RowTexts t;
    t[BudgetCol::kProject] = c.projectName;
    t[BudgetCol::kNumber] = FormatInt(runNumber);
    t[BudgetCol::kName] = c.name;
    t[BudgetCol::kDesc] = c.desc;
    t[BudgetCol::kUnit] = c.unit;
    t[BudgetCol::kQuantity] = FormatAmount(c.num);
    t[BudgetCol::kLoss] = FormatRate(c.loss);
    t[BudgetCol::kMain] = FormatAmount(PriceWithProfit(c.main, c.profit));
    t[BudgetCol::kAux] = FormatAmount(PriceWithProfit(c.auxiliary, c.auxprofit));
    t[BudgetCol::kLabor] = FormatAmount(PriceWithProfit(c.laborcost, c.laborprofit));
    // The three sums are shown as stored in the row, not worked out here, so they must be current
    // before this is called.
    t[BudgetCol::kMaterialSubtotal] = FormatMoney(row.materialSubtotal);
    t[BudgetCol::kLaborSubtotal] = FormatMoney(row.laborSubtotal);
    t[BudgetCol::kTotal] = FormatMoney(row.total);
    return t;
}

RoomKind RoomKindOfName(const QString& name) {
    struct Rule {
        const char16_t* word;
        RoomKind kind;
    };
    // Table order decides, not the position in the name: "卧室阳台" is a bedroom because "卧" is tried
    // before "阳台".
    static constexpr Rule kRules[] = {{u"厅", RoomKind::LivingRoom},
                                      {u"卫生间", RoomKind::Bathroom},
                                      {u"厨房", RoomKind::Kitchen},
                                      {u"卧", RoomKind::Bedroom},
                                      {u"阳台", RoomKind::Balcony}};
    for (const Rule& rule : kRules) {
        if (name.contains(QStringView(rule.word))) return rule.kind;
    }
    return RoomKind::Other;
}

QString HouseSummaryText(double buildingArea, const RoomCounts& counts, int decimals) {
    struct Part {
        int count;
        const char16_t* suffix;
    };
    const Part parts[] = {{counts.bedrooms, u"室"},
                          {counts.livingRooms, u"厅"},
                          {counts.kitchens, u"厨"},
                          {counts.bathrooms, u"卫"},
                          {counts.balconies, u"阳台"}};
    QString text = FormatShown(buildingArea, decimals, u"(总面积:", u"平米");
    bool counted = false;
    for (const Part& p : parts) {
        if (p.count <= 0) continue;
        // The inner bracket opens at the first kind with a count, so two bedrooms and one living
        // room give "(2室1厅" and the closing text then needs two brackets; with no counts one is
        // enough.
        if (!counted) text += u'(';
        counted = true;
        text += FormatInt(p.count);
        text += QStringView(p.suffix);
    }
    text += QStringView(counted ? u"))" : u")");
    return text;
}
