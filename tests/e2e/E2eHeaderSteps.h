#pragma once

// Steps on the project header as the user takes them: header cells of a bill typed over with the
// mouse and keys, a project opened through 打开 and its 打开本地 button, and what the three bills
// and a printed cover then show.

#include <QString>
#include <array>

#include "table/BillHeaderCells.h"

class CDetailListDlg;
class CGrid1;
class CTarvelloDlg;
class GridModel;

namespace e2e {

// One value per HeaderSlot, in its order (name, address, customer, house type, floor area, 设计师,
// 造价员); an empty value is an unset field.
using HeaderValues = std::array<QString, 7>;

inline QString& ValueOf(HeaderValues& values, HeaderSlot slot) { return values[static_cast<size_t>(slot)]; }

// A double-click on header cell (row, col) of `bill` (shown), its whole text typed over with
// `value`, label included (the bill puts the label back), then Enter.
void TypeOverHeaderCell(CGrid1& bill, int row, int col, const QString& value);

// Types every non-empty value of `values` into its cell of the detailed bill, which is shown.
void TypeHeader(CDetailListDlg& lists, const HeaderValues& values);

// Every bill shows `values`: the name (or "新工程") in its name cell and title, each labelled cell
// its label and value.
void ExpectBillsShow(CDetailListDlg& lists, const HeaderValues& values);

// 打开 → 打开本地, with the open dialog's file seam answering whatever the test set.
void OpenThroughOpenCommand(CTarvelloDlg& w);

// 新建 with no changes to save, and 下一步 in the template chooser that follows.
void NewThroughChooser(CTarvelloDlg& w);

// The value a printed cover shows on the line labelled `label` ("设计师:"); the label's line
// missing gives "<none>".
QString CoverValue(const GridModel& cover, const QString& label);

}  // namespace e2e
