#pragma once

// The item search of the library pane: a loose match of the typed characters against an item's
// name, tolerant of a typo when enough of the pattern is found.

#include <QList>
#include <QString>

#include "core/Records.h"

// "*", "?" and blanks of the pattern are dropped; an empty rest matches anything. The remaining
// characters are looked for in order, each from the position where the one before was found (that
// position included); the text matches when none was missing or at least four were found.
// Characters are compared as UTF-16 units, case-sensitively.
bool MatchWildcard(const QString& pattern, const QString& text);

// Indexes of the items whose names match the trimmed search text, placeholders included.
QList<int> SearchLibrary(const QList<LibraryItem>& items, const QString& searchText);
