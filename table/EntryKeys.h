#pragma once

// What the keys that end an entry do in the program's grid pages: Tab (Shift+Tab too), Return and
// Enter commit the cell and move on; Escape is swallowed, so that a page never closes on it.

enum class EntryKeyAction { None, Swallow, MoveOn };

EntryKeyAction EntryKeyActionOf(int key);
