#pragma once

// Numbers the user types into the table's cells.

#include <QString>

// The text read as the C library's atof reads it: leading blanks, then the longest leading decimal
// number; 0 when there is none. A number too large for a double ("1e400") or "inf" reads
// as an infinity of its sign, so that it falls above every column's limit like any other large
// number; one too small to show reads as 0.
double ReadTypedNumber(const QString& text);
