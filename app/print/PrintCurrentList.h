#pragma once

// The main window's print command: prints the bill list the user is looking at. From the budget
// table (view state 1) the detailed bill is shown first through `showDetailBill` (the item pane's
// project-list button); then the first bill the page shows, in the order auxiliary list,
// detailed bill, main-material list, is printed with its cover. Nothing is printed when the page
// shows none of them.

#include <QString>
#include <functional>
#include <optional>

#include "table/BillHeaderCells.h"

class CDetailListDlg;
class IBillListGrids;
class PrintOutput;
class QWidget;

// `projectName` is the start page's project name (the body's page header). Returns the bill that
// was printed.
std::optional<BillKind> PrintCurrentList(IBillListGrids& lists, int viewState,
                                         const std::function<void()>& showDetailBill,
                                         const QString& projectName, PrintOutput& out);

// The same over the bill-list page, each part in the print preview over `previewParent`.
std::optional<BillKind> PrintCurrentList(CDetailListDlg& page, int viewState,
                                         const std::function<void()>& showDetailBill,
                                         const QString& projectName, QWidget* previewParent);
