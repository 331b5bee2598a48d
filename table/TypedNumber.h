#pragma once

// Numbers the user types into the table's cells.

#include <QString>
#include <optional>

// The text read as the C library's atof reads it: leading blanks, then the longest leading decimal
// number; 0 when there is none. A number too large for a double ("1e400") or "inf" reads
// as an infinity of its sign, so that it falls above every column's limit like any other large
// number; one too small to show reads as 0.
double ReadTypedNumber(const QString& text);

// What a number cell of a construction row makes of a typed text: the value, or why it is
// refused. The whole text must be one decimal number (blanks around it allowed, and in a rate
// column one "%" after it) between 0 and 99999; a rate is typed in percent. Anything else is
// refused rather than read as some other number, so that a slip of the keyboard never reprices
// a row behind the user's back.
struct TypedCellNumber {
    std::optional<double> value;
    QString reason;  // refused: why, naming the column and what it takes
};
TypedCellNumber CheckTypedCellNumber(const QString& text, int column);
