/*
 * Runs the bill-list page: three grids share one place, the view mode decides which is shown, and
 * two buttons stand below. Showing the page lays it out and, for a material list, rebuilds the
 * list from the connected budget table. The header cells of all three bills show the project
 * values in CAppData, so an edit in one bill is stored there and written to all. Export follows
 * the grid in view: material lists are written by the list exporters, while the detail bill goes
 * out as text through a conversion transfer. Several steps have an optional callback that replaces
 * them when set.
 */
#include "bills/CDetailListDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "bills/ConversionExportFile.h"
#include "bills/MaterialListExport.h"
#include "bills/NextFieldCell.h"
#include "bills/ProjectHeaderTexts.h"
#include "core/IMainWindow.h"
#include "core/ServiceHosts.h"
#include "core/WindowMessages.h"
#include "grid/CGrid1.h"
#include "platform/Notice.h"
#include "platform/OperationAborted.h"
#include "platform/Paths.h"
#include "platform/ProgramFileDialog.h"
#include "prompts/CTemp_Information.h"
#include "prompts/ExportProgress.h"
#include "skin/Skin.h"
#include "table/BillHeaderCells.h"
#include "table/BudgetTexts.h"
#include "table/CTableDlg.h"
#include "table/DetailBillLayout.h"
#include "table/EntryKeys.h"
#include "table/ProjectBody.h"

namespace {

// The page's place in the main window's client area, and the grid's share of the page.
constexpr int kPageLeft = 211;
constexpr int kPageTop = 92;
constexpr int kPageWidthCut = 213;   // page width = client width - this
constexpr int kPageHeightCut = 117;  // page height = client height - this
// At a client height of 900 the page is 783 high and the grid 728; the buttons start at 741, which
// leaves 42 for them and the margin below.
constexpr int kGridHeightCut = 172;  // grid height = client height - this
constexpr int kButtonGap = 13;       // between the grid and the buttons
constexpr int kPreviousFromRight = 140;
constexpr int kExcelFromRight = 285;

constexpr int kLossColumnWidth = 45;
constexpr int kListCols = 10;  // the material lists' columns, the fixed column 0 included
constexpr int kListLastCol = kListCols - 1;

// The parent given to the constructor owns the button, so nobody deletes it by hand.
QPushButton* MakeButton(QWidget* parent, const QString& text, const char* element) {
    auto* button = new QPushButton(text, parent);
    button->resize(CDetailListDlg::kButtonWidth, CDetailListDlg::kButtonHeight);
    dsSkinWindow(button, SKIN_KIND_BUTTON, QString::fromLatin1(element), 0);
    return button;
}

// A header text whose cell the grid does not have is dropped instead of written out of range.
void SetTextIfPresent(CGrid1& grid, int row, int col, const QString& text) {
    if (grid.Model().isValidCell(row, col)) grid.Cell(row, col).SetText(text);
}

void WriteHeaderTexts(CGrid1& grid, BillKind kind, const CAppData& data) {
    for (const HeaderCellText& cell : BillHeaderTexts(kind, data))
        SetTextIfPresent(grid, cell.row, cell.col, cell.text);
}

// Any unknown mode counts as the detail bill, as in CurrentGrid; the two switches have to agree,
// or cells would be handled by another bill's layout.
BillKind KindOfView(int viewMode) {
    switch (viewMode) {
        case LIST_VIEW_AUX_MATERIALS:
            return BillKind::AuxList;
        case LIST_VIEW_MAIN_MATERIALS:
            return BillKind::MainList;
        default:
            return BillKind::DetailBill;
    }
}

}  // namespace

// Creates the grids first, since the hooks and both list objects refer to them. All three are laid
// out before the header texts are written, because a text for a cell that does not exist yet would
// be skipped.
CDetailListDlg::CDetailListDlg(QWidget* parent, CAppData& data)
    : QWidget(parent), m_headerFields(data.m_projectHeader), m_data(data) {
    dsSkinWindow(this, SKIN_KIND_PAGE, QStringLiteral("DetailListdialog"), 1);
    m_detailGrid = new CGrid1(this);
    m_auxGrid = new CGrid1(this);
    m_mainGrid = new CGrid1(this);
    m_previousButton = MakeButton(this, QStringLiteral("上一步"), "TableLast");
    m_excelButton = MakeButton(this, QStringLiteral("Excel"), "ExcelList");
    const std::pair<CGrid1*, BillKind> bills[] = {{m_detailGrid, BillKind::DetailBill},
                                                  {m_auxGrid, BillKind::AuxList},
                                                  {m_mainGrid, BillKind::MainList}};
    for (const auto& bill : bills) {
        // Plain copies: the clang of the fuzz build cannot capture a structured binding.
        CGrid1* const grid = bill.first;
        const BillKind kind = bill.second;
        // Grid and kind are captured by value, as both locals end with each pass of the loop. The
        // page's entry keys get the first look, and only a key they leave is tried as typing into
        // a header cell.
        grid->SetKeyHook([this, grid, kind](QKeyEvent* event) {
            return PreTranslateKey(event->key()) || TypeIntoHeaderCell(*grid, kind, *event);
        });
        connect(grid, &CGrid1::CellEdited, this,
                [this, kind](int row, int col) { RunGuarded([&] { OnHeaderCellEdited(kind, row, col); }); });
    }
    connect(m_previousButton, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { OnBnClickedPrevious(); }); });
    connect(m_excelButton, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { OnBnClickedExcel(); }); });

    m_mainGrid->hide();
    m_auxGrid->hide();
    InitDetailGrid();
    m_auxList = std::make_unique<AuxMaterialList>(*m_auxGrid, m_data);
    // The list posts its "built" command to this page, and OnMessage receives it. The main window
    // is not known here and is handed over before each build.
    m_auxList->m_page = this;
    m_auxList->InitAuxGrid();
    m_mainList = std::make_unique<MainMaterialList>(*m_mainGrid, m_data, this);
    m_mainList->InitMainGrid();
    m_viewMode = LIST_VIEW_DETAIL_BILL;
    ResetProjectHeaderFields(m_headerFields);
    WriteProjectHeaderCells();
    // A page of the main window stays hidden until its view is chosen.
    hide();
}

CDetailListDlg::~CDetailListDlg() {
    // The table outlives nothing of ours: it must not write into a grid that is gone.
    if (m_tablePage && m_tablePage->m_detailGrid == m_detailGrid) {
        // Both links made by ConnectBudgetTable are undone, but only while the table still points
        // at this page's grid; a table connected elsewhere since then keeps its new links.
        m_tablePage->m_detailGrid = nullptr;
        m_tablePage->SetMaterialListPricing(nullptr);
    }
}

// ---- connection and layout ----------------------------------------------------------------------

void CDetailListDlg::ConnectBudgetTable(CTableDlg& table) {
    m_table = &table;
    m_tablePage = &table;
    table.m_detailGrid = m_detailGrid;
    table.SetMaterialListPricing(this);
    // From here on the table's own setting decides about the loss column, and it may differ from
    // the one the constructor applied.
    ApplyLossColumn();
}

void CDetailListDlg::InitDetailGrid() {
    LayoutDetailBillGrid(*m_detailGrid);
    ApplyLossColumn();
    WriteFootRows(0, kFootRowsDetailBill);
}

// The table's switch wins once a table is connected; before that the one in CAppData counts. The
// main-material export asks here too, so that it follows the same setting as the page.
bool CDetailListDlg::LossShown() const { return m_tablePage ? m_tablePage->m_showLoss : m_data.m_showLoss; }

void CDetailListDlg::ApplyLossColumn() {
    // Hidden by width 0 rather than removed, so the column numbers stay the same.
    m_detailGrid->SetColWidth(BudgetCol::kLoss, LossShown() ? kLossColumnWidth : 0);
}

// Writes the foot of the auxiliary list for that list kind, and the foot of the detail bill for
// every other value. Without a positive floor area the price per square metre is 0.
void CDetailListDlg::WriteFootRows(double total, int listKind) {
    const double area = m_data.m_buildingArea;
    const double price = area > 0 ? total / area : 0.0;
    const QString priceLine = FormatPricePerSquareMetreLine(price);
    if (listKind == kFootRowsAuxList) {
        const QString costLine = QStringLiteral("材料费用: ") + FormatMoney(total) + QStringLiteral(" 元 ");
        WriteBillFootRows(*m_auxGrid, kListLastCol, {priceLine, costLine, BillSignatureLine()});
        return;
    }
    // Before the budget has rows nothing is known of its labour: the whole total shows as materials.
    WriteBillFootRows(*m_detailGrid, BudgetCol::kLastMirrored,
                      {priceLine, FormatProjectTotalLine(total, 0), BillSignatureLine()});
}

// ---- views --------------------------------------------------------------------------------------

CGrid1* CDetailListDlg::CurrentGrid() const {
    switch (m_viewMode) {
        case LIST_VIEW_AUX_MATERIALS:
            return m_auxGrid;
        case LIST_VIEW_MAIN_MATERIALS:
            return m_mainGrid;
        default:
            return m_detailGrid;
    }
}

// Asks the callback, then the parent, and last works back from the page's own size. In that last
// case ShowListPage subtracts the same cuts again: a width of 1000 gives 1213 here and 1000 there,
// so the page keeps its size.
QSize CDetailListDlg::MainClientSize() const {
    if (m_mainClientSize) return m_mainClientSize();
    if (parentWidget()) return parentWidget()->size();
    return {width() + kPageWidthCut, height() + kPageHeightCut};
}

void CDetailListDlg::ShowGrid(CGrid1* shown, int pageWidth, int gridHeight) {
    for (CGrid1* grid : {m_detailGrid, m_auxGrid, m_mainGrid}) {
        if (grid != shown) grid->hide();
    }
    shown->setGeometry(0, 0, pageWidth, gridHeight);
    shown->show();
    shown->raise();
}

// Measured from the right edge: on a page 1000 wide the Excel button stands at 715 and the
// previous-step button at 860.
void CDetailListDlg::PlaceButtons(int pageWidth, int gridHeight) {
    m_previousButton->move(pageWidth - kPreviousFromRight, gridHeight + kButtonGap);
    m_excelButton->move(pageWidth - kExcelFromRight, gridHeight + kButtonGap);
    m_previousButton->show();
    m_excelButton->show();
}

// Brings up the view chosen in m_viewMode, which must be set before the call. The geometry comes
// first, because grid and buttons are sized from it.
void CDetailListDlg::ShowListPage() {
    const QSize client = MainClientSize();
    const int pageWidth = client.width() - kPageWidthCut;
    const int gridHeight = client.height() - kGridHeightCut;
    setGeometry(kPageLeft, kPageTop, pageWidth, client.height() - kPageHeightCut);
    show();

    CGrid1* grid = CurrentGrid();
    // A mode that led to the detail grid by default is treated as the detail bill from here on, so
    // the tests below meet known values only.
    const int view = grid == m_detailGrid ? LIST_VIEW_DETAIL_BILL : m_viewMode;
    ShowGrid(grid, pageWidth, gridHeight);
    // A material list is rebuilt at each showing, so it reflects the budget as it is now. The
    // detail bill is not built here.
    if (view != LIST_VIEW_DETAIL_BILL) BuildList(view);
    grid->Refresh();
    if (view == LIST_VIEW_AUX_MATERIALS) grid->setFocus();
    if (view == LIST_VIEW_DETAIL_BILL) grid->SetCurrentCell(m_table ? m_table->RowCount() : 0, 1);
    PlaceButtons(pageWidth, gridHeight);
    if (view == LIST_VIEW_DETAIL_BILL) UpdateDetailSummary();
    SetBillItemCellsLocked(*grid, KindOfView(view), true);
    if (m_highlightListButton) m_highlightListButton(view);
}

// The callback, when set, takes over completely, even without a table. With neither callback nor
// table the list keeps what it shows.
void CDetailListDlg::BuildList(int view) {
    if (m_buildList) {
        m_buildList(view);
        return;
    }
    if (!m_table) return;
    if (view == LIST_VIEW_AUX_MATERIALS) {
        // Passed on before every build because the list posts its progress message there at the
        // end.
        m_auxList->m_mainWindow = m_mainWindow;
        m_auxList->BuildAuxMaterialList(*m_table);
    } else if (view == LIST_VIEW_MAIN_MATERIALS) {
        m_mainList->BuildMainMaterialList(m_table->m_rows);
    }
}

// Takes the total and the labour sum from CAppData and adds nothing up itself, so those must be
// current before the call. In another view it does nothing.
void CDetailListDlg::UpdateDetailSummary() {
    if (m_viewMode != LIST_VIEW_DETAIL_BILL) return;
    const double total = m_data.m_projectTotal;
    const double area = m_data.m_buildingArea;
    const double price = area > 0 ? total / area : 0.0;
    // The labour subtotals already carry their profit: the line is the table's own.
    WriteDetailSummaryLines(*m_detailGrid, price, total, m_data.m_laborTotal);
    m_detailGrid->Refresh();
}

void CDetailListDlg::WriteProjectHeaderCells() {
    WriteHeaderTexts(*m_detailGrid, BillKind::DetailBill, m_data);
    WriteHeaderTexts(*m_auxGrid, BillKind::AuxList, m_data);
    WriteHeaderTexts(*m_mainGrid, BillKind::MainList, m_data);
}

// Stores a typed header value and spreads it to the three bills. Edits of cells that are no header
// field are ignored, as are edits that come while m_gridReady is not 1.
void CDetailListDlg::OnHeaderCellEdited(BillKind kind, int row, int col) {
    if (m_data.m_gridReady != 1) return;
    const std::optional<BillHeaderCell> cell = BillHeaderCellAt(kind, row, col);
    if (!cell) return;
    CGrid1* grid = kind == BillKind::DetailBill ? m_detailGrid
                   : kind == BillKind::AuxList  ? m_auxGrid
                                                : m_mainGrid;
    // Stored before the cells are rewritten: they are filled from CAppData, and in the other order
    // the old value would replace the typed one.
    const bool changed =
        SetHeaderValue(m_data, cell->slot, TypedHeaderValue(*cell, grid->Model().text(row, col)));
    // The typed cell gets its label back, and the other bills the same value.
    WriteProjectHeaderCells();
    // An unchanged value has its label restored above but does not mark the project as modified.
    if (!changed) return;
    m_data.m_modified = 1;
    // The project name is also kept on its own in CAppData and shown in the table's title, so both
    // have to follow the header.
    if (cell->slot == HeaderSlot::Name) {
        m_data.m_projectName = ProjectHeaderValues(m_headerFields)[kHeaderName];
        if (m_table) m_table->RenewProjectTitle();
    }
}

// ---- keyboard -----------------------------------------------------------------------------------

bool CDetailListDlg::PreTranslateKey(int key) {
    switch (EntryKeyActionOf(key)) {
        case EntryKeyAction::Swallow:
            return true;
        case EntryKeyAction::MoveOn:
            MoveToNextField();
            return true;
        case EntryKeyAction::None:
            break;
    }
    return false;
}

bool CDetailListDlg::TypeIntoHeaderCell(CGrid1& grid, BillKind kind, const QKeyEvent& event) {
    // Shift is not among the modifiers checked, so capitals still count as typing, while shortcuts
    // such as Ctrl+C pass by. During an edit the keys are left to the editor.
    if (grid.IsEditing() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString typed = event.text();
    // Keys such as the arrows give no text, and Backspace gives a control character; neither
    // starts an edit.
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
    const std::optional<BillHeaderCell> cell = BillHeaderCellAt(kind, grid.CurrentRow(), grid.CurrentCol());
    // Outside the labelled header cells the key is reported as unused.
    if (!cell || cell->label[0] == '\0') return false;
    // Typing over a labelled cell replaces its value; the label stays in front of it.
    const QString text = QString::fromUtf8(cell->label) + typed;
    return grid.StartEdit(&text);
}

void CDetailListDlg::MoveToNextField() {
    // Committing an edit runs the connected slots. Should the grid be destroyed meanwhile, the
    // guarded pointer turns null and the check below ends the move.
    QPointer<CGrid1> grid(CurrentGrid());
    // A typed text is kept: the edit is committed before the move is worked out.
    if (grid->IsEditing()) grid->CommitEdit();
    if (!grid) return;
    const int row = grid->CurrentRow();
    const int col = grid->CurrentCol();
    // Without a valid current cell there is no starting point for the search.
    if (!grid->Model().isValidCell(row, col)) return;
    const GridCellPos next = NextFieldCell(grid->Model(), row, col);
    grid->SetCurrentCell(next.row, next.col);
}

// Reached when the page itself gets the key; a grid with the focus goes through its key hook.
void CDetailListDlg::keyPressEvent(QKeyEvent* event) {
    if (PreTranslateKey(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- commands -----------------------------------------------------------------------------------

void CDetailListDlg::OnBnClickedPrevious() { PostMessage(m_mainWindow, WM_RETURN_TO_TABLE, 0, 0); }

// Prefers the main window, so that a dialog belongs to it and not just to this page; otherwise the
// page's own top-level window is used.
QWidget* CDetailListDlg::DialogParent() {
    if (m_data.m_mainDlg && m_data.m_mainDlg->MainWidget()) return m_data.m_mainDlg->MainWidget();
    return window();
}

// An empty result means the user cancelled, and the caller then ends without a message.
QString CDetailListDlg::AskExportPath() {
    const QString suggested = JoinPath(DocumentsFolder(), QStringLiteral("新建.xlsx"));
    if (m_saveFileDialog) return m_saveFileDialog(DialogParent(), suggested);
    QFileDialog dialog(DialogParent(), QString(), suggested, QStringLiteral("家装项目 (*.xlsx)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added when the typed name has no extension: "a" becomes "a.xlsx".
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    // The option is a negative one: false keeps the question before an existing file is replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    UseProgramFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void CDetailListDlg::ShowExportPrompt(int mode) {
    if (m_exportPrompt) {
        m_exportPrompt(mode);
        return;
    }
    CTemp_Information prompt(mode, DialogParent());
    // Set before DoModal, which does not return until the prompt is closed.
    prompt.m_progressKind = PROGRESS_KIND_EXPORT;
    prompt.DoModal();
}

void CDetailListDlg::OnBnClickedExcel() {
    // A text still being typed is committed first, so that it is in the grid when the export reads
    // it.
    if (m_data.m_mainDlg) m_data.m_mainDlg->CommitOpenEdits();
    const QString path = AskExportPath();
    if (path.isEmpty()) return;
    // Clears a stop left by an earlier export, which would otherwise suppress the success prompt
    // of this one.
    m_data.m_exportState = 0;
    const ListExportResult result = ExportCurrentList(path);
    // Success is announced only for a file that was really written and not stopped on the way.
    if (result == ListExportResult::Written && m_data.m_exportState != 1) ShowExportPrompt(TEMP_INFO_SUCCESS);
}

// The caller announces success, while failures are reported here. A stopped export gets no
// message, since the user ended it.
ListExportResult CDetailListDlg::ExportCurrentList(const QString& path) {
    CGrid1* grid = CurrentGrid();
    if (grid != m_detailGrid) {
        const ListExportResult result =
            m_listExporter ? m_listExporter(m_viewMode, path) : ExportListView(m_viewMode, path);
        if (result == ListExportResult::Failed) {
            ShowNotice(QStringLiteral("导出失败，无法写入文件:\n%1").arg(QDir::toNativeSeparators(path)));
        }
        return result;
    }
    // Asked only for the detail bill, whose export goes through the transfer object; the material
    // lists have returned by now and need no connection.
    if (!CHttpTransfer::CheckNetwork(ServiceHost(ServiceEndpoint::NetworkCheckUrl))) {
        ShowExportPrompt(TEMP_INFO_EXPORT_FAILED);
        return ListExportResult::Failed;
    }
    // The callback comes first if set and gives a full result; the page's own conversion knows
    // only success or failure.
    const ListExportResult result = m_webConverter              ? m_webConverter(path)
                                    : ExportForConversion(path) ? ListExportResult::Written
                                                                : ListExportResult::Failed;
    if (result == ListExportResult::Failed) ShowExportPrompt(TEMP_INFO_EXPORT_FAILED);
    return result;
}

ListExportResult CDetailListDlg::ExportListView(int viewMode, const QString& path) {
    const bool written =
        viewMode == LIST_VIEW_MAIN_MATERIALS ? ExportMainMaterialList(path) : ExportAuxMaterialList(path);
    if (!written) return ListExportResult::Failed;
    // The flag is read after the writer has returned, so a stop that came during the last step
    // still counts even though the writer reported success.
    return m_data.m_exportState.load() == 1 ? ListExportResult::Stopped : ListExportResult::Written;
}

bool CDetailListDlg::ExportAuxMaterialList(const QString& path) {
    ExportProgress progress(DialogParent());
    m_data.m_exportState = 0;
    // The leading :: selects the free function; the bare name would find this member instead. The
    // callback returns false to make the writer stop.
    const bool written = ::ExportAuxMaterialList(m_auxGrid->Model(), path, [&] {
        // The progress dialog's close lands in the program's flag; the page may keep its own data.
        if (!progress.Step()) m_data.m_exportState = 1;
        // Reads the flag instead of the dialog's answer, so a stop set anywhere else in the
        // program ends the export as well.
        return m_data.m_exportState.load() != 1;
    });
    return written;
}

bool CDetailListDlg::ExportMainMaterialList(const QString& path) {
    ExportProgress progress(DialogParent());
    m_data.m_exportState = 0;
    // Unlike the auxiliary list, this export is told whether the loss column is shown.
    return ::ExportMainMaterialList(m_mainGrid->Model(), path, LossShown(), [&] {
        if (!progress.Step()) m_data.m_exportState = 1;
        return m_data.m_exportState.load() != 1;
    });
}

// Needs a source for the project items, either the callback or the connected table. With neither
// it returns false before any text is built or sent, and the caller shows the failure prompt.
bool CDetailListDlg::ExportForConversion(const QString& path) {
    QString body;
    if (m_projectBodyWriter) {
        body = m_projectBodyWriter();
    } else if (m_table) {
        AppendProjectItemBlock(body, m_table->m_rows, BodySettingsOf(m_data, m_table->m_hardwareChecked));
    } else {
        return false;
    }
    QList<DescriptionGroup> groups;
    {
        // The lock is held just for the copy. The text is then built from that copy, so other
        // threads are not kept waiting and cannot change the groups half-way.
        std::lock_guard lock(m_data.m_sharedMutex);
        groups = m_data.m_descriptionGroups;
    }
    // The text stays in CAppData after the call; the transfer below is given that stored copy.
    m_data.m_xmlText =
        BuildConversionExportText(m_detailGrid->Model(), groups, m_data.m_currentTemplate, body);
    return ::ExportForConversion(m_transfer, m_data.m_xmlText, m_data.m_account, path);
}

MsgResult CDetailListDlg::OnDetailListCommand(MsgLParam command) {
    if (command == DETAIL_LIST_AUX_BUILT) {
        if (m_takeAuxSnapshot) {
            m_takeAuxSnapshot();
        } else {
            // The list already took a snapshot when its build ended. This one reads the cells
            // again as they stand when the posted command arrives.
            m_auxList->TakeAuxSnapshot();
        }
    }
    if (command == DETAIL_LIST_MAIN_BUILT) {
        if (m_takeMainSnapshot) {
            m_takeMainSnapshot();
        } else {
            m_mainList->TakeMainSnapshot();
        }
    }
    return 0;
}

void CDetailListDlg::RefreshMainTotalsForProfit() { m_mainList->RefreshMainTotalsForProfit(); }

void CDetailListDlg::RefreshAuxTotalsForProfit() { m_auxList->RefreshAuxTotalsForProfit(); }

// Only the list command is handled, and its lParam tells which list was built. Every message is
// answered with 0, unknown ones included.
MsgResult CDetailListDlg::OnMessage(unsigned msg, MsgWParam wParam, MsgLParam lParam) {
    Q_UNUSED(wParam);
    if (msg == WM_DETAIL_LIST_COMMAND) return OnDetailListCommand(lParam);
    return 0;
}
