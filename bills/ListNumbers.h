#pragma once

// Numbers shared by the auxiliary-material and main-material lists: the shown values of an item
// row, the rounding up of a quantity to whole units or packs, and
// the sum of the amounts as shown.

#include <QString>
#include <QStringList>

// The values one item row of a material list shows.
struct ListRowSnapshot {
    QString name;
    QString model;
    QString brand;
    double quantity = 0;
    double loss = 0;
    double practicalQuantity = 0;
    double unitPrice = 0;
    double amount = 0;
};

// Rounds a quantity up to whole units. It is first rounded to 3 decimals, so binary noise never adds
// a unit (3.0000002 gives 3); the ceiling is taken in double, never through an int. A value that is
// not finite gives 0.
double CeilQuantity(double quantity);

// The sum of amounts as they are shown: each read with ParseMoney, rounded to whole fen and
// added as an integer count of fen, so the total always equals the column. Returns yuan.
double ShownSum(const QStringList& shownAmounts);

// An amount in fen as a list shows it (FormatShown's rounding); a value that is not finite or beyond
// what any budget holds counts 0.
long long ToFen(double amount);
