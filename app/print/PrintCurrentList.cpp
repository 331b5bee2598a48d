/*
 * Picks one bill and prints it, the page overload only wrapping the page and a preview for the
 * interface overload, which does the choosing.
 */
#include "app/print/PrintCurrentList.h"

#include "app/print/BillListPageGrids.h"
#include "app/print/BillPrint.h"
#include "app/print/PreviewPrintOutput.h"
#include "grid/CGrid1.h"

namespace {

constexpr int kViewBudgetTable = 1;
constexpr BillKind kPrintOrder[] = {BillKind::AuxList, BillKind::DetailBill, BillKind::MainList};

}  // namespace

std::optional<BillKind> PrintCurrentList(IBillListGrids& lists, int viewState,
                                         const std::function<void()>& showDetailBill,
                                         const QString& projectName, PrintOutput& out) {
    // Comes before the search, since the callback can change which grid IsShown reports; an empty
    // callback is skipped.
    if (viewState == kViewBudgetTable && showDetailBill) showDetailBill();
    for (BillKind kind : kPrintOrder) {
        if (!lists.IsShown(kind)) continue;
        // The result is dropped: the kind returned below names the bill chosen, even if the output
        // failed. With AuxList and MainList both shown, only AuxList prints.
        PrintBill(lists.Grid(kind).Model(), kind, projectName, out);
        return kind;
    }
    return std::nullopt;
}

std::optional<BillKind> PrintCurrentList(CDetailListDlg& page, int viewState,
                                         const std::function<void()>& showDetailBill,
                                         const QString& projectName, QWidget* previewParent) {
    BillListPageGrids lists(page);
    PreviewPrintOutput preview(previewParent);
    return PrintCurrentList(lists, viewState, showDetailBill, projectName, preview);
}
