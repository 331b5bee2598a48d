#pragma once

// The bill-list page: fills the right part of the main window in the list view and shows one of
// three bills, each in a grid of its own: the detailed bill (view 0), the auxiliary-material list
// (view 1) and the main-material list (view 2), with "上一步" and "Excel" below the grid. The
// budget table mirrors its rows into the detailed bill (ConnectBudgetTable); the page never adds
// or removes item rows there, it only rewrites the summary foot lines when the bill is shown.
// The two material lists are built from the budget when their view is shown, through a hook.
//
// What the page needs from the main window comes through the members under "connections", each
// with a default that lets the page stand alone; the work that other parts of the bills module
// do for the page (list builds, snapshots, workbook exports, the web conversion, prompts and the
// save dialog) comes through the hooks below them, which tests also use.

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "bills/AuxMaterialList.h"
#include "bills/CHttpTransfer.h"
#include "bills/ListNumbers.h"
#include "bills/MainMaterialList.h"
#include "core/CAppData.h"
#include "core/ProjectHeaderFields.h"
#include "core/Records.h"
#include "platform/Messages.h"
#include "table/BillHeaderCells.h"
#include "table/CTableDlg.h"
#include "table/IMaterialListPricing.h"

class BudgetTable;
class CGrid1;
class QKeyEvent;
class QPushButton;

// Values of m_viewMode.
enum ListViewMode : int {
    LIST_VIEW_DETAIL_BILL = 0,
    LIST_VIEW_AUX_MATERIALS = 1,
    LIST_VIEW_MAIN_MATERIALS = 2,
};

// List kinds of CDetailListDlg::WriteFootRows.
constexpr int kFootRowsDetailBill = 2;
constexpr int kFootRowsAuxList = 4;

// How an export of a bill ended.
enum class ListExportResult {
    Written,  // the whole file is at the chosen path
    Failed,   // nothing written there; an older file at the path is intact
    Stopped,  // the user stopped it; nothing to announce
};

class CDetailListDlg : public QWidget, public CMessageTarget, public IMaterialListPricing {
    Q_OBJECT

public:
    static constexpr int kButtonWidth = 110;
    static constexpr int kButtonHeight = 30;

    explicit CDetailListDlg(QWidget* parent = nullptr, CAppData& data = g_appData);
    ~CDetailListDlg() override;

    // Lets the budget table write its rows into the detailed bill and re-price the lists through
    // this page, and takes the table's loss flag for the bill's loss column. Call while the
    // budget is empty (at start-up): the bill then has exactly the table's rows.
    void ConnectBudgetTable(CTableDlg& table);

    // The detailed bill's layout with its foot rows at a total of 0; the loss column follows the
    // connected table's loss flag (the settings' flag before one is connected).
    void InitDetailGrid();
    // Rewrites the three foot rows of a bill that holds only its six header rows: list kind 4 the
    // auxiliary list (merged over columns 1 to 9), any other value the detailed bill (1 to 16).
    void WriteFootRows(double total, int listKind);

    // Places the page for the main window's client size and shows the view of m_viewMode:
    // geometry, order, locks, the current cell, the buttons and the item pane's highlight.
    void ShowListPage();
    // Rewrites the detailed bill's price and total lines from the project totals (view 0 only).
    void UpdateDetailSummary();
    // Writes the project header (m_headerFields, 设计师 and 造价员 included) into the header
    // cells of the three bills: the name into the hidden cell (0, 1) and the title, each labelled
    // cell its label and value.
    void WriteProjectHeaderCells();
    // A user's edit of cell (row, col) of a bill: a title or labelled header cell sets its value
    // of the project header (the text after the label), which all three bills then show; a change
    // marks the budget modified, and a new name renews the table's title.
    void OnHeaderCellEdited(BillKind kind, int row, int col);

    // Exports the current view to `path`: the lists through m_listExporter, the detailed bill
    // through the web conversion after a network check. Failures are reported to the user here.
    ListExportResult ExportCurrentList(const QString& path);
    // Write the auxiliary or main list into a new workbook at `path`, with a progress dialog that
    // lets the user stop; true when the workbook was written (a stopped one as far as it got).
    bool ExportAuxMaterialList(const QString& path);
    bool ExportMainMaterialList(const QString& path);
    // Writes the export file of the detailed bill, has the web service convert it and downloads
    // the workbook into `path`; true when the workbook was written there.
    bool ExportForConversion(const QString& path);

    // Keyboard ahead of the grids: Escape is swallowed; Tab and Enter commit an open edit and move
    // to the next field (NextFieldCell) of the shown grid. Returns true when the key was used.
    bool PreTranslateKey(int key);

    void OnBnClickedPrevious();
    void OnBnClickedExcel();
    MsgResult OnDetailListCommand(MsgLParam command);

    void RefreshMainTotalsForProfit() override;
    void RefreshAuxTotalsForProfit() override;

    MsgResult OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) override;

    // The grid of m_viewMode (the detailed bill for any value but 1 and 2).
    CGrid1* CurrentGrid() const;
    QPushButton* PreviousButton() const { return m_previousButton; }  // 1015 "上一步"
    QPushButton* ExcelButton() const { return m_excelButton; }        // 1094 "Excel"

    CGrid1* m_detailGrid = nullptr;  // 1016, the detailed bill
    CGrid1* m_auxGrid = nullptr;     // 1017, the auxiliary-material list
    CGrid1* m_mainGrid = nullptr;    // 1111, the main-material list
    int m_viewMode = LIST_VIEW_DETAIL_BILL;
    bool m_showProfitColumns = false;
    // 项目名称, 项目地址, 客户姓名, 居室户型, 建筑面积, 项目编号, 编制人, 联系电话, 编制日期: the
    // project's one header (CAppData::m_projectHeader), shared with the start page.
    QString (&m_headerFields)[kProjectHeaderFieldCount];

    // ---- the two material lists (each keeps the state of its last build) ----
    AuxMaterialList& AuxList() { return *m_auxList; }
    MainMaterialList& MainList() { return *m_mainList; }

    // ---- connections to the rest of the program ----
    CMessageTarget* m_mainWindow = nullptr;                   // receives WM_RETURN_TO_TABLE
    std::function<QSize()> m_mainClientSize;                  // unset: the parent's size
    std::function<void(int viewMode)> m_highlightListButton;  // the item pane marks the view's button
    BudgetTable* m_table = nullptr;                           // the budget: its rows and their count

    // ---- work done for the page; unset hooks do what their comment says ----
    // Builds the list of view 1 or 2 from the budget before it is shown. Unset: the page's own
    // list builds.
    std::function<void(int viewMode)> m_buildList;
    // Take the shown values of the auxiliary (command 1) or main list (command 2). Unset: the
    // page's own lists take them.
    std::function<void()> m_takeAuxSnapshot;
    std::function<void()> m_takeMainSnapshot;
    // Writes the list of view 1 or 2 to a workbook. Unset: ExportAuxMaterialList or
    // ExportMainMaterialList.
    std::function<ListExportResult(int viewMode, const QString& path)> m_listExporter;
    // Writes the detailed bill converted by the web service to a workbook. Unset:
    // ExportForConversion.
    std::function<ListExportResult(const QString& path)> m_webConverter;
    // The project body as a project file holds it, for the web conversion's export file. Unset:
    // the body of the budget table the page is connected to (none connected: the conversion fails).
    std::function<QString()> m_projectBodyWriter;
    // The transfers of the web conversion (tests shorten its time-outs).
    CHttpTransfer m_transfer;
    // Asks where to save; empty when cancelled. Unset: a save dialog on Documents/新建.xlsx.
    std::function<QString(QWidget* parent, const QString& suggestedPath)> m_saveFileDialog;
    // Shows a status prompt of TempInfoMode `mode` for an export. Unset: CTemp_Information.
    std::function<void(int mode)> m_exportPrompt;

protected:
    void keyPressEvent(QKeyEvent* event) override;

    CAppData& m_data;

private:
    void BuildList(int view);
    void ApplyLossColumn();
    bool LossShown() const;
    QSize MainClientSize() const;
    void ShowGrid(CGrid1* shown, int pageWidth, int gridHeight);
    void PlaceButtons(int pageWidth, int gridHeight);
    void MoveToNextField();
    // A key typed on a labelled header cell that is not being edited opens its editor with the
    // label and the key; true when it did.
    bool TypeIntoHeaderCell(CGrid1& grid, BillKind kind, const QKeyEvent& event);
    void ShowExportPrompt(int mode);
    QWidget* DialogParent();
    QString AskExportPath();
    ListExportResult ExportListView(int viewMode, const QString& path);

    QPushButton* m_previousButton = nullptr;
    QPushButton* m_excelButton = nullptr;
    QPointer<CTableDlg> m_tablePage;
    std::unique_ptr<AuxMaterialList> m_auxList;
    std::unique_ptr<MainMaterialList> m_mainList;
};
