#pragma once

// The packs the auxiliary-material list counts materials in: a bag of cement holds 50 of its own
// unit, a roll of wire 100 metres, and so on. One ordered table of rules; the first rule that
// matches a material's name and unit decides. A material already counted in a pack (a 袋 of cement,
// a 桶 of paint, a 根 of pipe that the table sells by the 根) is never packed again: its price is
// already the price of what is bought.

#include <QString>

// The answer of a rule that counts the material in its own unit.
inline const QString kNoPackUnit = QStringLiteral("null");

// Units that are themselves packs: 袋, 包, 桶, 盒 and 卷.
bool IsPackUnit(const QString& unit);

// The pack unit for a material, with `factor` set to how many of its own unit one pack holds; or
// kNoPackUnit with `factor` untouched, also when `unit` is a pack unit or the rule's own pack.
QString LookupPackUnit(const QString& name, const QString& unit, double& factor);
