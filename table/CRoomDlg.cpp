/*
 * Edits one room in a modal dialog. The widgets hold what is typed while m_form holds the rules:
 * SyncForm copies the texts into the form before openings are added or removed, before a Tab step
 * and before OK, and the form's answer is then applied to the widgets. Form rows and grid rows
 * must stay in step, form row i being grid row i + 1 under the header. RunRoomEditor sets the
 * room, DoModal fills the controls and runs the dialog, and the results are written back only when
 * the form accepts them.
 */
#include "table/CRoomDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "grid/CGrid1.h"
#include "platform/Paths.h"
#include "prompts/PromptResult.h"
#include "skin/Skin.h"

namespace {

constexpr int kColWidth = 126;
constexpr int kHeaderHeight = 25;
constexpr int kRowHeight = 23;
constexpr float kHeaderFontSize = 9;
// Rows a grid shows before it scrolls, its header row included.
constexpr int kDoorRowsShown = 3;
constexpr int kWindowRowsShown = 4;
const QString kDeleteImage = QStringLiteral("del_Room");

// Layout, in dialog pixels.
constexpr int kLeft = 30;
constexpr int kMeasureY = 96;
constexpr int kAddY = 168;
constexpr int kGridsY = 208;
constexpr int kGridGap = 8;

const char16_t* const kHeaders[] = {u"", u"类型", u"宽度", u"高度", u"删除"};

// Mode of each mode box, and its caption and element.
struct ModeBox {
    int id;
    const char* caption;
};
// Indexed by mode.
const ModeBox kModeBoxes[3] = {{1083, "输入周长/面积"}, {1082, "输入长/宽/高"}, {1205, "仅面积"}};

// The caption pictures of the first two label buttons in each mode.
struct ModeLabels {
    const char* length;
    const char* width;
};
const ModeLabels kModeLabels[3] = {{"BTN_AreaS.button", "BTN_TotalLenS.button"},
                                   {"btn_length.button", "btn_width.button"},
                                   {"BTN_AreaS.button", "btn_width.button"}};

// Gives the widget its number as object name and returns the same pointer, so that creating,
// naming and storing fit in one expression, even in the constructor's initialiser list.
template <typename T>
T* Named(T* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

}  // namespace

CRoomDlg::CRoomDlg(QWidget* parent, CAppData& data)
    : QDialog(parent),
      m_doorGrid(Named(new CGrid1(this), 1016)),
      m_windowGrid(Named(new CGrid1(this), 1017)),
      m_data(data) {
    CreateControls();
    // Key presses go to the box or grid that has the focus, not to the dialog, so they are caught
    // at the application; eventFilter then has to sort out those meant for this dialog.
    qApp->installEventFilter(this);
}

CRoomDlg::~CRoomDlg() { qApp->removeEventFilter(this); }

void CRoomDlg::CreateControls() {
    setWindowTitle(QStringLiteral("  参数编辑"));
    m_nameLabel = Named(new QPushButton(QStringLiteral("房间名称"), this), 1068);
    m_nameEdit = Named(new QLineEdit(this), 1069);
    // The numbers of the measure boxes do not follow one another and are listed, while those of
    // their labels are counted up from 1003.
    const int boxIds[3] = {1035, 1020, 1021};
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = Named(new QPushButton(this), 1003 + i);
        // The labels are push buttons used as captions; without this they could take the keyboard
        // focus between the boxes.
        m_labels[i]->setFocusPolicy(Qt::NoFocus);
        m_boxes[i] = Named(new QLineEdit(this), boxIds[i]);
        m_modeBoxes[i] =
            Named(new QCheckBox(QString::fromUtf8(kModeBoxes[i].caption), this), kModeBoxes[i].id);
    }
    m_labels[2]->setText(QStringLiteral("高度"));
    m_nameLabel->setFocusPolicy(Qt::NoFocus);
    m_unitText = Named(new QLabel(QStringLiteral("单位：米"), this), 1072);
    m_reasonText = new QLabel(this);
    m_reasonText->setObjectName(QStringLiteral("reason"));
    m_reasonText->hide();
    m_line = Named(new QPushButton(this), 1015);
    m_line->setFocusPolicy(Qt::NoFocus);
    m_addDoorButton = Named(new QPushButton(QStringLiteral("添加门"), this), 1001);
    m_addWindowButton = Named(new QPushButton(QStringLiteral("添加窗"), this), 1002);
    m_doorNote = Named(new QLabel(QStringLiteral("请注意，避免将同一个门重复添加"), this), 1161);
    m_windowNote = Named(new QLabel(QStringLiteral("请注意，避免将同一个窗重复添加"), this), 1162);
    m_doorNote->hide();
    m_windowNote->hide();
    m_defaultsBox = Named(new QCheckBox(QStringLiteral("添加默认施工项"), this), 1070);
    m_okButton = Named(new QPushButton(QStringLiteral("确认"), this), 1);
    m_skipButton = Named(new QPushButton(QStringLiteral("跳过"), this), 1006);
    // Buttons in a QDialog are auto-default, so Enter could press one of them. Here Enter moves on
    // like Tab, through HandleKey.
    for (QPushButton* button : {m_addDoorButton, m_addWindowButton, m_okButton, m_skipButton}) {
        button->setAutoDefault(false);
    }
    SetUpGrid(m_doorGrid);
    SetUpGrid(m_windowGrid);

    connect(m_okButton, &QPushButton::clicked, this, &CRoomDlg::OnBnClickedOk);
    connect(m_skipButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_addDoorButton, &QPushButton::clicked, this, &CRoomDlg::OnAddDoor);
    connect(m_addWindowButton, &QPushButton::clicked, this, &CRoomDlg::OnAddWindow);
    // The signal is clicked, not toggled: ApplyMode sets the ticks itself, and toggled would call
    // it again for each box it changes.
    for (int mode = 0; mode < 3; ++mode) {
        connect(m_modeBoxes[mode], &QCheckBox::clicked, this, [this, mode] { ApplyMode(mode); });
    }
    // The reason stays until the user changes what it was about.
    for (QLineEdit* box : m_boxes) {
        // Only typing emits textEdited; the setText calls in OnInitDialog do not.
        connect(box, &QLineEdit::textEdited, this, [this] { ShowReason({}); });
    }
    connect(m_doorGrid, &CGrid1::Click, this, &CRoomDlg::OnDoorGridClick);
    connect(m_windowGrid, &CGrid1::Click, this, &CRoomDlg::OnWindowGridClick);
    connect(m_doorGrid, &CGrid1::GridEvent27, this,
            [this] { m_doorGrid->SetCurrentCell(0, RoomForm::kNameCol); });
    connect(m_doorGrid, &CGrid1::GridEvent20, this,
            [this] { m_doorGrid->SetCurrentCell(0, RoomForm::kNameCol); });
    connect(m_windowGrid, &CGrid1::GridEvent27, this,
            [this] { m_windowGrid->SetCurrentCell(m_windowGrid->CurrentRow(), RoomForm::kNameCol); });
}

void CRoomDlg::SetUpGrid(CGrid1* grid) {
    // The grid is as wide as its columns (plus a vertical scroll bar when it has one).
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->SetAutoRedraw(false);
    grid->SetCols(5);
    grid->SetRows(1);
    grid->SetFixedRows(1);
    // Column 0 has no width, so the visible columns are 1 to 4, and kHeaders leaves its first
    // entry blank to match.
    grid->SetColWidth(0, 0);
    for (int col = 1; col < 5; ++col) {
        grid->SetColWidth(col, kColWidth);
        grid->Cell(0, col).SetText(QString::fromUtf16(kHeaders[col]));
    }
    grid->SetRowHeight(0, kHeaderHeight);
    grid->SetDefaultRowHeight(kRowHeight);
    grid->Range(0, 1, 0, 4).SetFontSize(kHeaderFontSize);
    grid->Range(0, 1, 0, 4).SetAlignment(GridAlign::kCentreMiddle);
    grid->Range(0, 0, 0, 4).SetLocked(true);
    // A missing picture only leaves the delete cells blank.
    grid->GetImages().Add(JoinPath(m_data.m_programDir, QStringLiteral("icon/icon_del.bmp")), kDeleteImage);
    grid->SetAutoRedraw(true);
    // A grid without openings stays hidden and takes no room in LayOut; AddOpeningRow shows it
    // with its first row.
    grid->hide();
}

// Must run before the dialog is shown, with m_room, m_existingRoom and m_addDefaults already set,
// since they decide what the controls start with.
void CRoomDlg::OnInitDialog() {
    dsSkinWindow(this, SKIN_KIND_DIALOG, QStringLiteral("RoomDialog_S"), 1);
    struct Skinned {
        QWidget* window;
        int kind;
        const char* element;
    };
    const Skinned skinned[] = {
        {m_line, SKIN_KIND_BUTTON, "BTN_Line"},
        {m_addDoorButton, SKIN_KIND_BUTTON, "Add_Door"},
        {m_addWindowButton, SKIN_KIND_BUTTON, "Add_Window"},
        {m_labels[0], SKIN_KIND_BUTTON, "BTN_Length"},
        {m_labels[1], SKIN_KIND_BUTTON, "BTN_Width"},
        {m_labels[2], SKIN_KIND_BUTTON, "BTN_Height"},
        {m_okButton, SKIN_KIND_BUTTON, "RoomDefault_Sure"},
        {m_skipButton, SKIN_KIND_BUTTON, "RoomDlgSkip"},
        {m_nameEdit, SKIN_KIND_EDIT, "RoomDlgEdit"},
        {m_boxes[0], SKIN_KIND_EDIT, "RoomDlgEdit"},
        {m_boxes[1], SKIN_KIND_EDIT, "RoomDlgEdit"},
        {m_boxes[2], SKIN_KIND_EDIT, "RoomDlgEdit"},
        {m_unitText, SKIN_KIND_STATIC, "EditRoomDlgStatic"},
        {m_reasonText, SKIN_KIND_STATIC, "EditRoomDlgStatic_Remind"},
        {m_doorNote, SKIN_KIND_STATIC, "EditRoomDlgStatic_Remind"},
        {m_windowNote, SKIN_KIND_STATIC, "EditRoomDlgStatic_Remind"},
        {m_defaultsBox, SKIN_KIND_CHECK, "RoomDlgCheckButton"},
        {m_modeBoxes[0], SKIN_KIND_CHECK, "RoomDlgCheckTPButton"},
        {m_modeBoxes[1], SKIN_KIND_CHECK, "RoomDlgCheckTPButton"},
        {m_modeBoxes[2], SKIN_KIND_CHECK, "RoomDlgCheckTPButton"},
        {m_nameLabel, SKIN_KIND_BUTTON, "BTN_DoorName"},
    };
    for (const Skinned& s : skinned) dsSkinWindow(s.window, s.kind, QString::fromUtf8(s.element), 1);

    m_form.Load(m_room, m_existingRoom != 0);
    // The dialog has just been given its small skin; any opening added below makes it grow again.
    m_grown = false;
    ApplyMode(m_form.m_mode);
    ShowDefaultsBox();
    m_defaultsBox->setChecked(m_addDefaults);

    // The name goes in before the rows, because AddOpeningRow reads it from the box to decide
    // whether the note about duplicates is shown.
    m_nameEdit->setText(m_form.m_name);
    for (int i = 0; i < 3; ++i) m_boxes[i]->setText(m_form.m_measures[i]);
    // Both grids go back to their header row, so that row numbers start at 1 again and match the
    // form's lists.
    m_doorGrid->SetRows(1);
    m_windowGrid->SetRows(1);
    for (int row = 1; row <= m_form.m_doors.size(); ++row) AddOpeningRow(false, row);
    for (int row = 1; row <= m_form.m_windows.size(); ++row) AddOpeningRow(true, row);
    // Only modes 0 and 1 can be chosen; a room stored in mode 2 is still edited in mode 2.
    m_modeBoxes[2]->hide();
    // Comes after the rows, as the dialog's height and the place of the grids depend on which
    // openings there are.
    LayOut();
    m_nameEdit->setFocus();
}

int CRoomDlg::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Default items are offered only for a new room, and not once m_flooringReplaced is set. When the
// room type has no items the box stays in view but greyed.
void CRoomDlg::ShowDefaultsBox() {
    if (m_existingRoom != 0 || m_data.m_flooringReplaced) {
        m_defaultsBox->setEnabled(false);
        m_defaultsBox->hide();
        return;
    }
    m_defaultsBox->show();
    m_defaultsBox->setEnabled(!m_data.m_currentRoomTypeItems.isEmpty());
}

void CRoomDlg::ApplyMode(int mode) {
    ShowReason({});
    m_form.SetMode(mode);
    // The mode is read back from the form, and all three ticks are set from it. Clicking the box
    // already ticked would otherwise clear it and leave no mode marked.
    const int current = m_form.m_mode;
    for (int i = 0; i < 3; ++i) m_modeBoxes[i]->setChecked(i == current);
    const ModeLabels& labels = kModeLabels[current];
    dsSetDrawItemValue(m_labels[0], QStringLiteral("Length_Image"), QString::fromUtf8(labels.length), 1);
    dsSetDrawItemValue(m_labels[1], QStringLiteral("Windth_Image"), QString::fromUtf8(labels.width), 1);
    // Mode 2 needs only the first measure, so the second and third boxes go away with their
    // labels.
    const bool three = current != 2;
    for (int i = 1; i < 3; ++i) {
        m_boxes[i]->setVisible(three);
        m_labels[i]->setVisible(three);
    }
}

// Changes to the large skin once. Removing the last opening does not shrink the dialog again;
// m_grown is cleared only in OnInitDialog. The new height takes effect in the next LayOut.
void CRoomDlg::GrowForOpenings() {
    if (m_grown) return;
    m_grown = true;
    dsSkinWindow(this, SKIN_KIND_DIALOG, QStringLiteral("RoomDialog"), 1);
}

// Shows an opening the form already holds; row counts from 1. Row 3 of the doors reads m_doors[2]
// and sets the grid to 4 rows with the header, so rows have to be added in rising order.
void CRoomDlg::AddOpeningRow(bool window, int row) {
    GrowForOpenings();
    CGrid1* grid = window ? m_windowGrid : m_doorGrid;
    const OpeningRow& opening = (window ? m_form.m_windows : m_form.m_doors)[row - 1];
    grid->SetRows(row + 1);
    grid->SetRowHeight(row, kRowHeight);
    grid->Range(row, RoomForm::kNameCol, row, RoomForm::kHeightCol).SetAlignment(GridAlign::kCentreMiddle);
    grid->Cell(row, RoomForm::kNameCol).SetText(opening.name);
    grid->Cell(row, RoomForm::kWidthCol).SetText(opening.width);
    grid->Cell(row, RoomForm::kHeightCol).SetText(opening.height);
    grid->Cell(row, RoomForm::kDeleteCol).SetImage(kDeleteImage);
    grid->Cell(row, RoomForm::kDeleteCol).SetLocked(true);
    grid->show();
    if (m_nameEdit->text().contains(QStringLiteral("厅"))) (window ? m_windowNote : m_doorNote)->show();
    grid->SetCurrentCell(row, RoomForm::kNameCol);
}

void CRoomDlg::OnAddDoor() {
    // The form is brought up to date before it grows: SyncForm reads a grid row for every form
    // row, and the new one is not in the grid until AddOpeningRow has run.
    SyncForm();
    AddOpeningRow(false, m_form.AddDoor());
    LayOut();
}

void CRoomDlg::OnAddWindow() {
    SyncForm();
    AddOpeningRow(true, m_form.AddWindow());
    LayOut();
}

void CRoomDlg::OnGridClick(bool window) {
    CGrid1* grid = window ? m_windowGrid : m_doorGrid;
    const int row = grid->CurrentRow();
    // Typed texts are copied while form and grid still have the same rows. Once the form has
    // dropped its record, the rows below it would be read one place off until RemoveRow catches
    // up.
    SyncForm();
    const GridClickResult result = m_form.OnGridClick(window, row, grid->CurrentCol());
    if (!result.removed) return;
    grid->RemoveRow(row);
    // A negative row means there is nothing left to select, so the grid disappears along with its
    // note.
    if (result.selectRow < 0) {
        grid->hide();
        (window ? m_windowNote : m_doorNote)->hide();
    } else {
        grid->SetCurrentCell(result.selectRow, RoomForm::kNameCol);
    }
    // Closes the gap: the window grid moves up when the door grid gets shorter or is hidden.
    LayOut();
}

void CRoomDlg::SyncForm() {
    m_form.m_name = m_nameEdit->text();
    for (int i = 0; i < 3; ++i) m_form.m_measures[i] = m_boxes[i]->text();
    for (const bool window : {false, true}) {
        CGrid1* grid = window ? m_windowGrid : m_doorGrid;
        // Text still in an open cell editor is committed first, so that the GetText calls below
        // include it.
        if (grid->IsEditing()) grid->CommitEdit();
        QList<OpeningRow>& rows = window ? m_form.m_windows : m_form.m_doors;
        for (int i = 0; i < rows.size(); ++i) {
            const int row = i + 1;
            rows[i].name = grid->Cell(row, RoomForm::kNameCol).GetText();
            rows[i].width = grid->Cell(row, RoomForm::kWidthCol).GetText();
            rows[i].height = grid->Cell(row, RoomForm::kHeightCol).GetText();
        }
    }
}

void CRoomDlg::LayOut() {
    const int height = m_grown ? kHeightWithOpenings : kHeight;
    // The size is fixed, so the user cannot resize the dialog and the positions below may be plain
    // numbers.
    setFixedSize(kWidth, height);

    m_nameLabel->setGeometry(kLeft, 20, 70, 26);
    m_nameEdit->setGeometry(kLeft + 74, 20, 220, 26);
    m_modeBoxes[1]->setGeometry(kLeft, 60, 130, 22);
    m_modeBoxes[0]->setGeometry(kLeft + 140, 60, 140, 22);
    m_modeBoxes[2]->setGeometry(kLeft + 290, 60, 100, 22);
    for (int i = 0; i < 3; ++i) {
        // The three measures start at 30, 200 and 370; each label and box together take 144
        // pixels, leaving 26 before the next.
        const int x = kLeft + i * 170;
        m_labels[i]->setGeometry(x, kMeasureY, 44, 26);
        m_boxes[i]->setGeometry(x + 48, kMeasureY, 96, 26);
    }
    m_unitText->setGeometry(kLeft, kMeasureY + 32, 100, 18);
    m_reasonText->setGeometry(kLeft + 110, kMeasureY + 32, kWidth - kLeft - 130, 18);
    m_line->setGeometry(20, 154, kWidth - 40, 1);
    m_addDoorButton->setGeometry(kLeft, kAddY, 84, 28);
    m_addWindowButton->setGeometry(kLeft + 94, kAddY, 84, 28);
    m_doorNote->setGeometry(kLeft + 196, kAddY - 2, 320, 16);
    m_windowNote->setGeometry(kLeft + 196, kAddY + 14, 320, 16);

    // Each grid shows a few rows and scrolls beyond them; the window grid sits under the doors.
    int y = kGridsY;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const struct {
        CGrid1* grid;
        int rowsShown;
    } grids[] = {{m_doorGrid, kDoorRowsShown}, {m_windowGrid, kWindowRowsShown}};
    for (const auto& g : grids) {
        // isHidden rather than !isVisible: the first layout runs before the dialog is on screen,
        // when no child counts as visible yet.
        if (g.grid->isHidden()) continue;
        const int rows = g.grid->GetRows();
        const int frame = 2 * g.grid->frameWidth();
        const int shown = std::min(rows, g.rowsShown);
        // Four doors make 5 rows with the header, of which 3 are shown: 25 + 2 * 23 = 71 pixels
        // plus the frame. As 5 is more than 3, the width also gets room for the scroll bar.
        const int gridHeight = kHeaderHeight + (shown - 1) * kRowHeight + frame;
        const int gridWidth = 4 * kColWidth + frame + (rows > g.rowsShown ? scrollBar : 0);
        g.grid->setGeometry(kLeft - 3, y, gridWidth, gridHeight);
        y += gridHeight + kGridGap;
    }

    m_defaultsBox->setGeometry(kLeft, height - 50, 180, 24);
    m_okButton->setGeometry(kWidth - 230, height - 54, 90, 30);
    m_skipButton->setGeometry(kWidth - 130, height - 54, 90, 30);
}

// A refused form leaves the dialog open and m_room, m_changed and m_addDefaults untouched; they
// are replaced together just before accept() ends the dialog.
void CRoomDlg::OnBnClickedOk() {
    SyncForm();
    const RoomFormResult result = m_form.Accept(m_defaultsBox->isChecked());
    if (!result.accepted) {
        // What was typed stays as it is, to be corrected.
        ShowReason(result.reason);
        // The form may name no box, in which case BoxWidget gives null and the focus stays where
        // it is.
        if (QLineEdit* box = BoxWidget(result.focus)) box->setFocus(Qt::OtherFocusReason);
        return;
    }
    ShowReason({});
    m_room = result.room;
    m_changed = result.changed;
    m_addDefaults = result.addDefaults;
    accept();
}

// An empty reason hides the label, which is how callers clear an earlier message.
void CRoomDlg::ShowReason(const QString& reason) {
    m_reasonText->setText(reason);
    m_reasonText->setVisible(!reason.isEmpty());
}

RoomBox CRoomDlg::BoxOf(const QWidget* widget) const {
    if (widget == m_nameEdit) return RoomBox::Name;
    constexpr RoomBox kBoxes[3] = {RoomBox::First, RoomBox::Second, RoomBox::Third};
    for (int i = 0; i < 3; ++i) {
        if (widget == m_boxes[i]) return kBoxes[i];
    }
    // Everything else, the grids included, is None; HandleKey passes the grid's current cell along
    // as well, so the form can still tell where it is.
    return RoomBox::None;
}

QLineEdit* CRoomDlg::BoxWidget(RoomBox box) const {
    switch (box) {
        case RoomBox::Name:
            return m_nameEdit;
        case RoomBox::First:
            return m_boxes[0];
        case RoomBox::Second:
            return m_boxes[1];
        case RoomBox::Third:
            return m_boxes[2];
        case RoomBox::None:
            break;
    }
    return nullptr;
}

bool CRoomDlg::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the events of every object in the program, and not all of them are widgets,
    // so this test has to come before the cast.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto* receiver = static_cast<QWidget*>(watched);
    // Keys for other windows pass through untouched; only the dialog and the widgets inside it are
    // handled.
    if (receiver != this && !isAncestorOf(receiver)) return QDialog::eventFilter(watched, event);
    return HandleKey(receiver, static_cast<QKeyEvent*>(event)->key());
}

bool CRoomDlg::HandleKey(QWidget* receiver, int key) {
    // Reported as handled, so Escape never reaches QDialog, which would close the dialog and lose
    // what was typed.
    if (key == Qt::Key_Escape) return true;
    // Shift+Tab arrives as Key_Backtab and so passes on to Qt's own backward step, as do all
    // ordinary typing keys.
    if (key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter) return false;

    // Also commits an open cell edit before the selection moves away from it.
    SyncForm();
    CGrid1* tabGrid = m_form.m_tabInWindowGrid ? m_windowGrid : m_doorGrid;
    const TabStep step = m_form.OnTab(BoxOf(receiver), tabGrid->CurrentRow(), tabGrid->CurrentCol());
    switch (step.kind) {
        case TabStep::Default:
            // The key press is swallowed below, so the ordinary move to the next control has to be
            // made here.
            focusNextPrevChild(true);
            break;
        case TabStep::Stay:
            break;
        case TabStep::Box:
            // A Box step must name a real box: the pointer is used without a test, and
            // RoomBox::None would give null.
            BoxWidget(step.box)->setFocus(Qt::TabFocusReason);
            BoxWidget(step.box)->selectAll();
            break;
        case TabStep::Cell: {
            CGrid1* grid = step.windowGrid ? m_windowGrid : m_doorGrid;
            grid->SetCurrentCell(step.row, step.col);
            grid->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

// Returns the edited room, or nothing if the dialog was left without OK. The dialog works on its
// own copy of room, and existingRoom is only tested for null, to tell an edit from a new room.
std::optional<RoomInput> RunRoomEditor(QWidget* parent, const RoomGeometry& room,
                                       const RoomGeometry* existingRoom, CAppData& data) {
    CRoomDlg dialog(parent, data);
    dialog.m_room = room;
    dialog.m_existingRoom = existingRoom != nullptr ? 1 : 0;
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return RoomInput{dialog.m_room, dialog.m_addDefaults, dialog.m_changed};
}
