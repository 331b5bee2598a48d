#pragma once

// Checking the project-wide profit rate that the user types, before it is set.

#include <QString>

struct ProfitRateEntry {
    bool accepted = false;
    QString rate;  // the rate to store: the entry without blanks and without "%"
};

// Blanks (any white space) are removed first. Accepted are: plain digits with a value of at
// most 100 ("50", "0100"), and digits with one "%" ("12%", "150%": the percent form has no
// upper bound). Only the digits 0-9 count: full-width digits, signs, decimal points, a lone
// "%" and an empty entry are refused.
ProfitRateEntry CheckProfitRateEntry(const QString& typed);
