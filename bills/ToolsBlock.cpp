/*
 * Keeps the fixed block as a constant table and turns one row at a time into list texts. Amounts
 * are not stored but multiplied out on each call, so a changed quantity or price carries through
 * to the amount shown.
 */
#include "bills/ToolsBlock.h"

#include "platform/Numbers.h"
#include "table/BudgetTexts.h"

// Brand comes last here although it is column 4 of the list. More rows than the count do not
// compile; fewer would leave trailing rows with null texts.
const std::array<ToolsBlockRow, kToolsBlockItemCount> kToolsBlockRows = {{
    {u"十字批头", u"65mm", u"支", 3, 1.58, u"起凡"},
    {u"美工刀片", u"100*18*0.6(10片/盒)", u"盒", 2, 2.5, u"普通"},
    {u"铁锹", u"大号", u"把", 1, 15, u"普通"},
    {u"木工笔", u"标准", u"支", 10, 1.1, u"普通"},
    {u"瓷砖大理石切割片", u"普通", u"片", 4, 15, u"标准"},
    {u"磨片", u"(4寸)", u"片", 2, 2.89, u"威力狮"},
    {u"12冲击钻头", u"12#*160", u"支", 8, 3.22, u"普通"},
    {u"8冲击钻头 ", u"8#*150", u"支", 2, 3.22, u"普通"},
    {u"6冲击钻头", u"6#*160", u"支", 2, 3.22, u"普通"},
    {u"4寸羊毛刷", u"4寸", u"把", 3, 3.8, u"正点"},
    {u"4寸鬃毛刷", u"4寸", u"把", 2, 2, u"普通"},
    {u"2.5寸鬃毛刷 ", u"2.5寸", u"把", 2, 1.2, u"普通"},
    {u"细毛滚筒", u"9寸", u"把", 1, 6.5, u"驰凤"},
    {u"粗毛滚筒", u"8寸", u"把", 1, 3.6, u"驰凤"},
    {u"泥桶", u"大号", u"个", 2, 3.5, u"普通"},
    {u"泡砖箱", u"外径:530*380*290MM 内径:465*350*280MM465", u"个", 1, 39.5, u"普通"},
    {u"钢丝球", u"标准", u"个", 5, 1.5, u"驰凤"},
    {u"毛巾", u"普通", u"条", 5, 0.84, u"普通"},
    {u"手套", u"标准", u"副", 12, 1.95, u"普通"},
    {u"口罩 ", u"标准", u"个", 5, 0.72, u"普通"},
    {u"十字架", u"标准", u"袋", 2, 2.2, u"普通"},
    {u"压线帽", u"6#(100个/包)", u"包", 1, 16, u"长虹"},
    {u"电工胶带", u"25mm*8mm*5yd", u"卷", 3, 6, u"舒氏"},
    {u"PVC胶水", u"下水，500g/瓶", u"瓶", 1, 10, u"中财"},
    {u"生料带", u"标准", u"卷", 5, 2.5, u"普通"},
    {u"大小头", u"D32/D25", u"个", 2, 2.86, u"伟星"},
    {u"方钢弹簧", u"轻型 D20", u"个", 2, 12, u"中财"},
    {u"硅胶", u"300ml", u"支", 2, 14, u"道康宁"},
}};

// Not rounded here; the first row gives 3 x 1.58 = 4.74.
double ToolsBlockAmount(const ToolsBlockRow& row) { return row.quantity * row.unitPrice; }

AuxRowTexts ToolsBlockRowTexts(int number) {
    // Row 1 is element 0. The index is not range checked, so the caller must keep to the block's
    // numbers.
    const ToolsBlockRow& row = kToolsBlockRows[static_cast<size_t>(number - 1)];
    AuxRowTexts t;
    // Places in t are column numbers, so place 0 is left alone.
    t[1] = FormatInt(number);
    t[2] = QString::fromUtf16(row.name);
    t[3] = QString::fromUtf16(row.model);
    t[4] = QString::fromUtf16(row.brand);
    t[5] = QString::fromUtf16(row.unit);
    t[6] = FormatAmount(row.quantity);
    t[7] = FormatAmount(row.unitPrice);
    t[8] = FormatMoney(ToolsBlockAmount(row));
    return t;
}
