#pragma once

// The packs the auxiliary-material list counts materials in: a bag of cement holds 50 of its own
// unit, a roll of wire 100 metres, and so on. One ordered table of rules; the first rule that
// matches a material's name and unit decides.

#include <QString>

// The answer of a rule that counts the material in its own unit.
inline const QString kNoPackUnit = QStringLiteral("null");

// The pack unit for a material, with `factor` set to how many of its own unit one pack holds; or
// kNoPackUnit with `factor` untouched.
QString LookupPackUnit(const QString& name, const QString& unit, double& factor);
