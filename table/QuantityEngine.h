#pragma once

// Quantities (工程量) of construction items derived from a room's geometry. Pure functions over the
// records: they read no application state, open no window and touch no file, so the table page and
// the tests call them alike. All arithmetic is double precision, rounded step by step in the order
// written (the build forbids fused multiply-add).

#include <QList>
#include <QString>
#include <optional>

#include "core/Records.h"

// Sources of a new construction row (second argument of CTableDlg::AddItemRow).
// The project reader adds rows that keep the quantity read from the file.
constexpr int ADD_ROW_KEEP_QUANTITY = -1;
// The item of the scratch row, quantity computed; any other source value also computes it.
constexpr int ADD_ROW_FROM_SCRATCH = -2;

// Evaluates an amount line over a room: each coefficient times its measure, summed left to right,
// plus the constant. No lower bound: the result may be 0 or negative.
double QuantityFromFormula(const RoomGeometry& room, const QuantityFormula& line);

// Derives the quantity from keywords in an item name, for items that carry no amount line.
// Keyword tests are case-sensitive; the first rule that matches decides.
double QuantityFromItemName(const RoomGeometry& room, const QString& itemName);

// Quantity of a new construction row, or nothing when the row must not be added.
//   item   - the item being added (its name, amounts, currentAmount and num are read; the
//            room-type list copies carry their room type's line in currentAmount, so the room
//            type needs no parameter of its own)
//   room   - geometry of the room row that owns the insertion position
//   source - the AddItemRow source: ADD_ROW_KEEP_QUANTITY keeps item.num and always adds
// Otherwise: a name holding "自定义" gives 1; an item with amount lines is evaluated with its
// currentAmount; one without falls back to the name rules. A result of 0 or below (or not a
// number) means the row is not added.
std::optional<double> ChooseQuantityForNewRow(const ConstructionItem& item, const RoomGeometry& room,
                                              int source);

// New quantity of an existing construction row after its room's geometry changed.
//   rowItem      - the row's item (kind and name find it in the library; num is the old quantity)
//   changedRoom  - the room's new geometry
//   libraryItems - the loaded quota library, searched in order for the first item whose kind and
//                  name equal the row's
// Found with amount lines: the first line of that library item's amounts. Found without any: the
// name rules of the changed room, so name-derived quantities follow the room. Not found: 1.
// A result of 0 or below (or not a number) would price the row at nothing or at negative money,
// so the old quantity is returned instead.
double ChooseRequantifiedQuantity(const ConstructionItem& rowItem, const RoomGeometry& changedRoom,
                                  const QList<LibraryItem>& libraryItems);
