/*
 * Turns one merged material into a row's figures and texts, with nothing kept between calls. The
 * pack is settled first, because its factor divides the usage and multiplies the price; both then
 * refer to the same unit.
 */
#include "bills/AuxRowFigures.h"

#include <cmath>

#include "bills/ListNumbers.h"
#include "bills/PackUnits.h"
#include "platform/Numbers.h"
#include "table/BudgetTexts.h"

namespace {

// Guards the divisor of AuxQuantity: 0, negative, infinite and NaN sizes are all refused.
bool UsablePackSize(double size) { return std::isfinite(size) && size > 0; }

}  // namespace

AuxPack AuxPackOf(const MaterialLine& m) {
    if (!m.pack_unit.isEmpty() && UsablePackSize(m.pack_num)) return {m.pack_unit, m.pack_num};
    double factor = 1;
    const QString unit = LookupPackUnit(m.name, m.unit, factor);
    if (unit != kNoPackUnit && UsablePackSize(factor)) return {unit, factor};
    return {m.unit, 1};
}

double AuxQuantity(const MaterialLine& m, double factor) {
    // A usage of 40 at loss 0.0875 is 43.5; in packs of 20 that is 2.175, counted as 3.
    const double exact = (1.0 + m.itemLoss) * m.num / factor;
    return static_cast<double>(CeilQuantity(exact));
}

// At price 1.5, factor 20 and profit 0.15, one pack costs 1.15 x 30 = 34.5.
double AuxUnitPrice(double price, double profit, double factor) { return (1.0 + profit) * (price * factor); }

AuxRowFigures ComputeAuxRow(const MaterialLine& m) {
    AuxRowFigures f;
    f.pack = AuxPackOf(m);
    f.quantity = AuxQuantity(m, f.pack.factor);
    f.unitPrice = AuxUnitPrice(m.price, m.itemProfit, f.pack.factor);
    // Uses the unit price before it is formatted, so the shown price times the quantity can differ
    // slightly from the shown amount.
    f.amount = f.unitPrice * f.quantity;
    return f;
}

AuxRowTexts AuxItemRowTexts(int serial, const MaterialLine& m, const AuxRowFigures& figures) {
    AuxRowTexts t;
    t[1] = FormatInt(serial);
    t[2] = m.name;
    t[3] = m.model;
    t[4] = m.brand;
    t[5] = figures.pack.unit;
    t[6] = FormatAmount(figures.quantity);
    t[7] = FormatAmount(figures.unitPrice);
    t[8] = FormatMoney(figures.amount);
    t[9] = m.desc == u"无" ? QString() : m.desc;
    return t;
}

QString RefreshedAmountText(double amount) { return QString(QChar(0xFFE5)) + FormatAmount(amount); }
