/*
 * Compares two states of a library item and reports the strongest change: a difference in values
 * outranks a new trade name. Texts must match exactly, while numbers pass through the tolerance of
 * SameNumber. Material and amount lists are compared position by position, so reordered lines
 * count as a change.
 */
#include "table/LibraryItemChange.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>

namespace {

// The tolerance grows with the larger number but never falls below 1e-9. At 250 it is 2.5e-7, so
// 250.0000001 is the same and 250.01 is not. NaN differs even from itself and so reads as a
// change.
bool SameNumber(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

bool SameNumbers(std::initializer_list<std::pair<double, double>> pairs) {
    return std::all_of(pairs.begin(), pairs.end(),
                       [](const auto& p) { return SameNumber(p.first, p.second); });
}

// The tuples hold references into both lines, so no text is copied. A field added to MaterialLine
// must be listed here too, or edits to it go unnoticed.
bool SameMaterial(const MaterialLine& a, const MaterialLine& b) {
    auto texts = [](const MaterialLine& m) {
        return std::tie(m.kind, m.name, m.classify, m.model, m.unit, m.brand, m.desc, m.goods_id, m.pack_unit,
                        m.serial, m.goods_id_type, m.bSelect);
    };
    return texts(a) == texts(b) && SameNumbers({{a.price, b.price},
                                                {a.itemProfit, b.itemProfit},
                                                {a.num, b.num},
                                                {a.pack_num, b.pack_num},
                                                {a.itemLoss, b.itemLoss}});
}

// Only the room name is compared as text; the serial and the default flag go through the numeric
// comparison with the measures.
bool SameAmount(const QuantityFormula& a, const QuantityFormula& b) {
    return a.RoomName == b.RoomName && SameNumbers({{a.serial, b.serial},
                                                    {a.bDefault, b.bDefault},
                                                    {a.Area, b.Area},
                                                    {a.LaterArea, b.LaterArea},
                                                    {a.WindowArea, b.WindowArea},
                                                    {a.DoorArea, b.DoorArea},
                                                    {a.perimeter, b.perimeter},
                                                    {a.WindowPerimeter, b.WindowPerimeter},
                                                    {a.DoorPerimeter, b.DoorPerimeter},
                                                    {a.length, b.length},
                                                    {a.width, b.width},
                                                    {a.DoorWidth, b.DoorWidth},
                                                    {a.DoorCount, b.DoorCount},
                                                    {a.height, b.height},
                                                    {a.constant, b.constant}});
}

template <typename T, typename Same>
bool SameList(const QList<T>& a, const QList<T>& b, Same same) {
    // The sizes are checked first because std::equal reads as many elements of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

}  // namespace

LibraryItemChange ChangeOfLibraryItem(const ConstructionItem& before, const ConstructionItem& after) {
    auto texts = [](const ConstructionItem& c) {
        return std::tie(c.kind, c.projectId, c.constructionId, c.name, c.desc, c.unit, c.amountSlots);
    };
    // The quick text comparison runs first, and the lists are walked only when the texts and the
    // item's own numbers agree.
    const bool sameValues = texts(before) == texts(after) &&
                            SameNumbers({{before.loss, after.loss},
                                         {before.main, after.main},
                                         {before.profit, after.profit},
                                         {before.auxiliary, after.auxiliary},
                                         {before.auxprofit, after.auxprofit},
                                         {before.laborcost, after.laborcost},
                                         {before.laborprofit, after.laborprofit}}) &&
                            SameList(before.auxiliaryMaterials, after.auxiliaryMaterials, SameMaterial) &&
                            SameList(before.mainMaterials, after.mainMaterials, SameMaterial) &&
                            SameList(before.amounts, after.amounts, SameAmount);
    if (!sameValues) return LibraryItemChange::Values;
    // Reached only with equal values: a renamed trade alone gives Trade, but a renamed trade
    // together with a new price has already returned Values.
    return before.projectName == after.projectName ? LibraryItemChange::None : LibraryItemChange::Trade;
}
