/*
 * Runs one fixed-size dialog that serves as progress display, success or failure notice, or
 * profit-rate prompt, depending on m_mode. The constructor creates the controls hidden, and
 * OnInitDialog lays them out once, showing those the mode needs. DoModal runs the dialog modally;
 * StartProgress shows it without blocking and lets a timer drive ProgressTick until StopProgress
 * or a close. In the profit prompt the first press of the sure button checks the entry and moves
 * m_mode on, and the second stores the rate in g_appData and notifies the table page.
 */
#include "prompts/CTemp_Information.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <array>

#include "prompts/ProfitRateEntry.h"
#include "prompts/PromptPlacement.h"
#include "core/CAppData.h"
#include "core/WindowMessages.h"
#include "skin/Skin.h"

namespace {

struct ProgressTexts {
    int kind;
    const char* title;
    const char* running;
    // Time between two steps of the bar. From 5 it takes 18 steps of 5 to reach 95 and 5 steps of
    // 1 to reach 100, so 1000 fills it in about 23 seconds and 6000 in about 138.
    int tickMs;
    const char* successTitle;
    const char* successText;
};

const std::array kProgressTexts{
    ProgressTexts{PROGRESS_KIND_GENERATE, "生成预算", "预算生成中......", 1000, "生成预算", "生成成功"},
    ProgressTexts{PROGRESS_KIND_EXPORT, "导出Excel", "正在导出中......", 6000, "导出Excel", "导出成功"},
};

// A kind without texts of its own shows none and ticks at the slow pace.
const ProgressTexts kNoProgressTexts{0, "", "", 6000, "", ""};

// The result refers to a constant with static lifetime, so callers may keep the reference; an
// unknown kind yields empty texts rather than a failure.
const ProgressTexts& TextsOf(int kind) {
    for (const ProgressTexts& texts : kProgressTexts) {
        if (texts.kind == kind) return texts;
    }
    return kNoProgressTexts;
}

constexpr int kSlowStepAbove = 90;

// Sizes the controls have before a mode places them.
constexpr QSize kIconSize(48, 48);
constexpr QSize kButtonSize(68, 28);
// Holds for the progress mode only: ShowNoticeResult gives the same label a wider box.
constexpr QSize kPercentSize(40, 20);

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Moves without resizing, so the control keeps the size the constructor gave it.
void ShowAt(QWidget* control, int x, int y) {
    control->move(x, y);
    control->show();
}

void ShowAt(QWidget* control, const QRect& place) {
    control->setGeometry(place);
    control->show();
}

// The progress stands on the middle of the main window's whole frame: half of each side less
// half of the dialog's.
QPoint ProgressPlaceOver(const QWidget* main) {
    const QSize size(CTemp_Information::kWidth, CTemp_Information::kHeight);
    if (!main) return CentredOver(nullptr, size);
    const QRect frame = main->frameGeometry();
    // The frame's own origin counts too: a frame at x = 100 that is 1000 wide puts the dialog's
    // middle at x = 600.
    return QPoint(frame.x() + frame.width() / 2 - size.width() / 2,
                  frame.y() + frame.height() / 2 - size.height() / 2);
}

}  // namespace

CTemp_Information::CTemp_Information(int mode, QWidget* parent)
    : QDialog(parent),
      m_mode(mode),
      m_closeButton(new QPushButton(Utf8("取消"), this)),
      m_progressBar(new QProgressBar(this)),
      m_percentText(new QLabel(this)),
      m_sureButton(new QPushButton(Utf8("确定"), this)),
      m_profitEdit(new QLineEdit(this)),
      m_reminderEdit(new QLineEdit(this)),
      m_iconButton(new QPushButton(this)),
      m_titleText(new QLabel(this)),
      m_messageText(new QLabel(this)) {
    // Qt shows children together with their parent unless they were hidden explicitly, so a
    // control that no layout shows stays out of sight.
    for (QWidget* control : std::initializer_list<QWidget*>{m_closeButton, m_progressBar, m_percentText,
                                                            m_sureButton, m_profitEdit, m_reminderEdit,
                                                            m_iconButton, m_titleText, m_messageText}) {
        control->hide();
    }
    m_closeButton->resize(kButtonSize);
    m_sureButton->resize(kButtonSize);
    // Enter in the profit field therefore acts like a click on this button.
    m_sureButton->setDefault(true);
    m_iconButton->resize(kIconSize);
    m_iconButton->setFocusPolicy(Qt::NoFocus);
    m_percentText->resize(kPercentSize);
    m_percentText->setAlignment(Qt::AlignCenter);
    m_progressBar->setTextVisible(false);
    m_reminderEdit->setReadOnly(true);
    // The filter lets a click or focus on the reminder bring the entry field back.
    m_reminderEdit->installEventFilter(this);
    connect(m_closeButton, &QPushButton::clicked, this, &CTemp_Information::OnCloseButton);
    connect(m_sureButton, &QPushButton::clicked, this, &CTemp_Information::OnSureButton);
}

// Returns IDOK for the cancel button as well, because OnCloseButton ends with Accepted; closing
// the window gives IDCANCEL.
int CTemp_Information::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Prepares the dialog without showing it, except for an export progress, whose layout starts and
// shows itself.
void CTemp_Information::Create() { OnInitDialog(); }

void CTemp_Information::OnInitDialog() {
    if (m_laidOut) return;
    // Set before the layout runs: for an export, LayOutProgress calls StartProgress, which calls
    // back here and would otherwise recurse without end.
    m_laidOut = true;
    m_progressBar->setRange(0, 100);
    dsSkinWindow(this, SKIN_KIND_DIALOG, Utf8("All_Pop_up_Dlg"), 1);
    // Changing a window flag hides a visible window, so this has to come before any layout that
    // may show the dialog.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(kWidth, kHeight);

    dsSkinWindow(m_iconButton, SKIN_KIND_BUTTON, Utf8("btn_Temp_Success"), 1);
    dsSkinWindow(m_titleText, SKIN_KIND_STATIC, Utf8("Titlename"), 1);
    ShowAt(m_titleText, QRect(6, 6, 62, 22));

    struct ModeLayout {
        int mode;
        void (CTemp_Information::*layOut)();
    };
    // A mode without a row gets only the common parts. TEMP_INFO_PROFIT_CONFIRM has none because
    // CheckProfitRate switches to it and rearranges the controls itself.
    static const std::array kModeLayouts{
        ModeLayout{TEMP_INFO_PROGRESS, &CTemp_Information::LayOutProgress},
        ModeLayout{TEMP_INFO_SUCCESS, &CTemp_Information::LayOutSuccess},
        ModeLayout{TEMP_INFO_EXPORT_FAILED, &CTemp_Information::LayOutExportFailed},
        ModeLayout{TEMP_INFO_PROFIT_ENTRY, &CTemp_Information::LayOutProfitEntry},
    };
    for (const ModeLayout& entry : kModeLayouts) {
        if (entry.mode == m_mode) (this->*entry.layOut)();
    }
    setWindowTitle(m_titleText->text());
}

void CTemp_Information::LayOutProgress() {
    dsSetDrawItemValue(m_iconButton, Utf8("BTN_Temp_Image"), Utf8("btn_Temp_Ing.button"), 1);
    ShowAt(m_iconButton, 134, 48);
    dsSkinWindow(m_progressBar, SKIN_KIND_PROGRESS, Utf8("Tempprogress"), 1);
    ShowAt(m_progressBar, QRect(50, 130, 310, 9));
    dsSkinWindow(m_messageText, SKIN_KIND_STATIC, Utf8("Font16_Dlgstatic"), 1);
    ShowAt(m_messageText, QRect(185, 66, 150, 26));
    ShowAt(m_percentText, 193, 164);
    ShowProgressTexts();
    // The other kinds wait for an explicit StartProgress call.
    if (m_progressKind == PROGRESS_KIND_EXPORT) StartProgress();
}

void CTemp_Information::LayOutSuccess() {
    const ProgressTexts& texts = TextsOf(m_progressKind);
    m_titleText->setText(Utf8(texts.successTitle));
    ShowAt(m_iconButton, 180, 56);
    dsSkinWindow(m_sureButton, SKIN_KIND_BUTTON, Utf8("TempSure"), 1);
    ShowAt(m_sureButton, 174, 175);
    dsSkinWindow(m_messageText, SKIN_KIND_STATIC, Utf8("SaveDlgstatic"), 1);
    ShowNoticeResult(Utf8(texts.successText), QRect(177, 128, 100, 26));
}

void CTemp_Information::LayOutExportFailed() {
    m_titleText->setText(Utf8("导出模板"));
    dsSetDrawItemValue(m_iconButton, Utf8("BTN_Temp_Image"), Utf8("btn_Temp_Fail.button"), 1);
    ShowAt(m_iconButton, 179, 50);
    // The percent label carries the headline here, and the message label below it carries the
    // advice.
    ShowNoticeResult(Utf8("导出失败"), QRect(177, 121, 100, 26));
    dsSkinWindow(m_messageText, SKIN_KIND_STATIC, Utf8("SaveDlgstatic"), 1);
    m_messageText->setText(Utf8("请检查网络是否连接!"));
    ShowAt(m_messageText, QRect(138, 144, 195, 25));
    dsSkinWindow(m_sureButton, SKIN_KIND_BUTTON, Utf8("TempSure"), 1);
    ShowAt(m_sureButton, 173, 183);
}

void CTemp_Information::LayOutProfitEntry() {
    m_titleText->setText(Utf8("设置利润"));
    dsSkinWindow(m_closeButton, SKIN_KIND_BUTTON, Utf8("TempClose"), 1);
    ShowAt(m_closeButton, 209, 176);
    dsSkinWindow(m_sureButton, SKIN_KIND_BUTTON, Utf8("TempSure"), 1);
    ShowAt(m_sureButton, 314, 176);
    dsSkinWindow(m_profitEdit, SKIN_KIND_EDIT, Utf8("SetProfit_LossEdit"), 1);
    m_profitEdit->setText(g_appData.m_profitRate);
    ShowAt(m_profitEdit, QRect(155, 94, 190, 25));
    // Qt remembers the request while the dialog is still hidden and grants the focus once the
    // window is shown and active.
    m_profitEdit->setFocus();
    dsSkinWindow(m_reminderEdit, SKIN_KIND_EDIT, Utf8("SetProfit_remind"), 1);
    dsSkinWindow(m_messageText, SKIN_KIND_STATIC, Utf8("SaveDlgstatic"), 1);
    m_messageText->setText(Utf8("利润率(%)"));
    ShowAt(m_messageText, QRect(70, 95, 70, 25));
}

// The large result text of a notice starts where its box starts, so that it stands under the
// icon and over the sure button; the progress mode centres the same control for its percent.
void CTemp_Information::ShowNoticeResult(const QString& text, const QRect& place) {
    dsSkinWindow(m_percentText, SKIN_KIND_STATIC, Utf8("Font16_Dlgstatic"), 1);
    m_percentText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_percentText->setText(text);
    ShowAt(m_percentText, place);
}

void CTemp_Information::ShowProgressTexts() {
    const ProgressTexts& texts = TextsOf(m_progressKind);
    m_titleText->setText(Utf8(texts.title));
    m_messageText->setText(Utf8(texts.running));
    // Repeated here because the kind may have changed since OnInitDialog set the window title.
    setWindowTitle(m_titleText->text());
}

void CTemp_Information::StartProgress() {
    OnInitDialog();
    ShowProgressTexts();
    // Placed before show() so that the dialog does not appear elsewhere first and then jump.
    move(ProgressPlaceOver(MainWindowOf(parentWidget())));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(5);
    m_progressStep = 5;
    m_percentText->setText(QStringLiteral("0%"));
    SetTimer(kProgressTimer, TextsOf(m_progressKind).tickMs);
    show();
}

// The layout survives, so a later StartProgress reuses the dialog and begins again at 5.
void CTemp_Information::StopProgress() {
    KillTimer(kProgressTimer);
    hide();
}

void CTemp_Information::OnTimer(unsigned id) {
    if (id == kProgressTimer) ProgressTick();
}

// The bar measures nothing: it crawls to 90 % in steps of 5, then by 1, and stays at 100 %.
void CTemp_Information::ProgressTick() {
    const int low = m_progressBar->minimum();
    const int high = m_progressBar->maximum();
    const int position = m_progressBar->value();
    // Tests the position before the step: at 90 the bar still gains 5, and from 95 on it gains 1.
    if (position > kSlowStepAbove) m_progressStep = 1;
    m_progressBar->setValue(std::min(position + m_progressStep, high));
    const int span = high - low;
    // Uses the position before this step, so the text trails the bar: the first tick moves the bar
    // to 10 and writes 5%.
    m_percentText->setText(QString::asprintf("%d%%", span > 0 ? position * 100 / span : 0));
    // Both controls paint at once instead of waiting for the event loop.
    m_percentText->repaint();
    m_progressBar->repaint();
}

// Leaves m_result as it was, unlike OnSureButton and closeEvent.
void CTemp_Information::OnCloseButton() {
    StopExportIfOwned();
    done(QDialog::Accepted);
}

void CTemp_Information::OnSureButton() {
    switch (m_mode) {
        case TEMP_INFO_PROFIT_ENTRY:
            CheckProfitRate();
            return;
        case TEMP_INFO_PROFIT_CONFIRM:
            ConfirmProfitRate();
            return;
        default:
            m_result = IDOK;
            accept();
            return;
    }
}

// A refused entry stays in the hidden field and the mode does not change, so pressing the sure
// button again checks the same text again.
void CTemp_Information::CheckProfitRate() {
    const ProfitRateEntry entry = CheckProfitRateEntry(m_profitEdit->text());
    m_profitEdit->hide();
    if (!entry.accepted) {
        m_reminderEdit->setText(Utf8("请输入有效的数字"));
        ShowAt(m_reminderEdit, QRect(170, 94, 190, 25));
        // Focus must not land on the reminder, since its FocusIn event would call
        // ReturnToProfitEntry at once.
        m_sureButton->setFocus();
        return;
    }
    m_pendingRate = entry.rate;
    m_messageText->setText(Utf8("确定统一设置项目利润?"));
    ShowAt(m_messageText, QRect(128, 94, 200, 25));
    ShowAt(m_closeButton, 123, 166);
    ShowAt(m_sureButton, 248, 166);
    // From here the sure button leads to ConfirmProfitRate, and the event filter no longer returns
    // to the entry field.
    m_mode = TEMP_INFO_PROFIT_CONFIRM;
}

void CTemp_Information::ConfirmProfitRate() {
    // Keeps a repeated press from posting the command and saving the settings twice.
    if (m_result == IDOK) return;  // confirmed already
    m_result = IDOK;
    // The rate is saved with the budget; the rows it reprices count on their own.
    if (!m_pendingRate.isEmpty() && (!g_appData.m_profitRateSet || g_appData.m_profitRate != m_pendingRate))
        g_appData.m_modified = 1;
    // Stored only after the comparison above, which needs the old rate: a set rate of "5"
    // confirmed as "5" leaves m_modified alone. An empty rate is stored too, but neither marks the
    // budget modified nor sets m_profitRateSet.
    g_appData.m_profitRate = m_pendingRate;
    if (!m_pendingRate.isEmpty()) g_appData.m_profitRateSet = true;
    // Sent after the new rate is in g_appData, so the table page finds it there.
    PostMessage(m_profitHooks.tablePage, WM_TABLE_COMMAND, 0, TABLE_CMD_APPLY_PROFIT);
    if (m_profitHooks.saveSettings) m_profitHooks.saveSettings();
    accept();
}

void CTemp_Information::ReturnToProfitEntry() {
    // Hidden first, so that further events on the reminder fail the visibility test in
    // eventFilter.
    m_reminderEdit->hide();
    m_profitEdit->clear();
    m_profitEdit->show();
    m_profitEdit->setFocus();
}

void CTemp_Information::StopExportIfOwned() {
    if (m_stopsExport) g_appData.m_exportState = 1;
}

void CTemp_Information::keyPressEvent(QKeyEvent* event) {
    // Escape neither closes nor cancels the status dialog.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would turn Escape into reject(), so the key must not reach it; other keys do,
        // Enter included.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closing the window counts as a cancel: the timer and an owned export are dealt with before
// QDialog rejects the dialog.
void CTemp_Information::closeEvent(QCloseEvent* event) {
    m_result = IDCANCEL;
    KillTimer(kProgressTimer);
    StopExportIfOwned();
    QDialog::closeEvent(event);
}

bool CTemp_Information::eventFilter(QObject* watched, QEvent* event) {
    const bool entering = event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress;
    // A click can bring both a focus and a press event; the second finds the reminder hidden and
    // does nothing.
    if (watched == m_reminderEdit && entering && m_mode == TEMP_INFO_PROFIT_ENTRY &&
        m_reminderEdit->isVisible()) {
        ReturnToProfitEntry();
    }
    return QDialog::eventFilter(watched, event);
}
