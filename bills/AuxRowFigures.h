#pragma once

// The figures of one row of the auxiliary-material list, computed from a merged material alone:
// the unit it is counted in (a pack unit when packs are counted), how many of the material's own
// unit that holds, the quantity rounded up to whole units, the unit price with the item's
// profit, the amount, and the nine texts the row shows. Single precision throughout, as the
// budget's money is.

#include <QString>
#include <array>

#include "core/Records.h"

struct AuxPack {
    QString unit;
    double factor = 1;  // how many of the material's own unit one `unit` holds; always above 0
};

struct AuxRowFigures {
    AuxPack pack;
    double quantity = 0;   // whole units, loss included
    double unitPrice = 0;  // of one `pack.unit`, profit included
    double amount = 0;
};

// Texts of columns 1 to 9 of a list row (index 0, the hidden column, stays empty).
using AuxRowTexts = std::array<QString, 10>;

// The material's own pack when it names one with a usable size (above 0); otherwise the pack
// table's answer; otherwise its own unit with factor 1.
AuxPack AuxPackOf(const MaterialLine& m);

// (1 + loss) x usage / factor, rounded up to whole units (binary noise never adds one).
double AuxQuantity(const MaterialLine& m, double factor);

// (1 + profit) x (price x factor).
double AuxUnitPrice(double price, double profit, double factor);

AuxRowFigures ComputeAuxRow(const MaterialLine& m);

// The row as a build writes it: serial, name, model, brand, unit, quantity, unit price, "¥" and
// the amount, the description ("无" shows as nothing).
AuxRowTexts AuxItemRowTexts(int serial, const MaterialLine& m, const AuxRowFigures& figures);

// An amount as the profit refresh writes it: "￥" and two decimals.
QString RefreshedAmountText(double amount);
