/*
 * Runs a modal question prompt built from two tables: the kind picks the text, and the buttons
 * value picks which of the three buttons show, where, and with which captions. The constructor
 * wires and lays out everything, so both values must be passed to it; changing the fields
 * afterwards redraws nothing. A click ends in Answer, while Escape and closing end in reject, and
 * both set m_result before the modal loop returns. The first show centres the prompt.
 */
#include "prompts/CTipsDlg.h"

#include <QLabel>
#include <QPushButton>
#include <array>

#include "prompts/PromptPlacement.h"
#include "skin/Skin.h"

namespace {

struct KindText {
    int kind;
    const char* text;
};

const std::array kKindTexts{
    KindText{TIPS_SAVE_CHANGES, "项目已更改，是否保存？"},
    KindText{TIPS_DELETE_ITEM, "是否删除该项？"},
    KindText{TIPS_NEED_TWO_ROOMS, "请新建至少两个房间"},
    KindText{TIPS_CREATE_PROJECT_FIRST, "请先新建项目"},
    KindText{TIPS_AREA_CHANGED, "房间面积已修改，是否更新原有预算？"},
    KindText{TIPS_PROJECT_EXISTS, "项目名称已存在，是否覆盖？"},
    KindText{TIPS_NO_TEMPLATE_RIGHT, "你没有权限操作此模板"},
    KindText{TIPS_PROJECT_KIND_EXISTS, "该工程类已存在，请重新命名。"},
    KindText{TIPS_CONSTRUCTION_KIND_EXISTS, "该施工种类已存在，请重新命名。"},
};

// A hidden button still gets its entry applied, so x and caption need harmless values even when
// shown is false.
struct ButtonPlace {
    bool shown;
    int x;
    const char* caption;
};

struct TipsLayout {
    int buttons;
    ButtonPlace ok;
    ButtonPlace no;
    ButtonPlace cancel;
    const char* okElement;
};

// The first layout also serves every value that is not listed.
const std::array kLayouts{
    TipsLayout{
        TIPS_BUTTONS_OK_NO_CANCEL, {true, 294, "是"}, {true, 176, "否"}, {true, 58, "取消"}, "TipsDlgOK"},
    TipsLayout{TIPS_BUTTONS_OK, {true, 177, "确定"}, {false, 0, ""}, {false, 0, ""}, "TipsDlgYes"},
    TipsLayout{TIPS_BUTTONS_OK_CANCEL, {true, 246, "确定"}, {false, 0, ""}, {true, 108, "取消"}, "TipsDlgOK"},
};

// The x values in kLayouts assume this width within kWidth: a lone button sits at (415 - 60) / 2 =
// 177, and a pair at 108 and 246 leaves margins of 108 and 109.
constexpr int kButtonY = 168;
constexpr QSize kButtonSize(60, 22);

const TipsLayout& LayoutOf(int buttons) {
    for (const TipsLayout& layout : kLayouts) {
        if (layout.buttons == buttons) return layout;
    }
    return kLayouts.front();
}

void Place(QPushButton* button, const ButtonPlace& place) {
    button->setText(QString::fromUtf8(place.caption));
    button->setGeometry(QRect(QPoint(place.x, kButtonY), kButtonSize));
    button->setVisible(place.shown);
}

}  // namespace

QString TipsKindText(int kind) {
    for (const KindText& entry : kKindTexts) {
        if (entry.kind == kind) return QString::fromUtf8(entry.text);
    }
    return {};
}

CTipsDlg::CTipsDlg(int kind, int buttons, QWidget* parent)
    : QDialog(parent),
      m_kind(kind),
      m_buttons(buttons),
      m_titleImage(new QPushButton(this)),
      m_messageText(new QLabel(this)),
      m_okButton(new QPushButton(this)),
      m_noButton(new QPushButton(this)),
      m_cancelButton(new QPushButton(this)) {
    connect(m_okButton, &QPushButton::clicked, this, [this] { Answer(IDOK); });
    connect(m_noButton, &QPushButton::clicked, this, [this] { Answer(IDNO); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { Answer(IDCANCEL); });
    OnInitDialog();
}

void CTipsDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("提示"));
    dsSkinWindow(this, SKIN_KIND_DIALOG, QStringLiteral("All_Pop_up_Dlg"), 1);

    m_titleImage->setFocusPolicy(Qt::NoFocus);
    dsSkinWindow(m_titleImage, SKIN_KIND_BUTTON, QStringLiteral("TipsDlgTitle"), 1);
    m_titleImage->setGeometry(1, 0, 130, 34);

    dsSkinWindow(m_messageText, SKIN_KIND_STATIC, QStringLiteral("SaveDlgstatic_Center"), 1);
    m_messageText->setAlignment(Qt::AlignCenter);
    // Centred across the prompt, one pixel in from either edge.
    m_messageText->setGeometry(1, 94, kWidth - 2, 25);
    m_messageText->setText(TipsKindText(m_kind));

    dsSkinWindow(m_okButton, SKIN_KIND_BUTTON, QStringLiteral("TipsDlgOK"), 1);
    dsSkinWindow(m_noButton, SKIN_KIND_BUTTON, QStringLiteral("TipsDlgNO"), 1);
    dsSkinWindow(m_cancelButton, SKIN_KIND_BUTTON, QStringLiteral("TipsDlgCancel"), 1);
    LayOutButtons();

    // The fixed size must be set before the first show, because showEvent centres by size().
    setFixedSize(kWidth, kHeight);
}

void CTipsDlg::LayOutButtons() {
    const TipsLayout& layout = LayoutOf(m_buttons);
    Place(m_okButton, layout.ok);
    Place(m_noButton, layout.no);
    Place(m_cancelButton, layout.cancel);
    // Replaces the element set in OnInitDialog, since a lone OK button uses another one than an OK
    // with neighbours.
    dsSkinWindow(m_okButton, SKIN_KIND_BUTTON, QString::fromUtf8(layout.okElement), 1);
    m_okButton->setDefault(true);
}

int CTipsDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

// No and Cancel both end the dialog as rejected, so DoModal gives IDCANCEL for either; m_result is
// what tells them apart.
void CTipsDlg::Answer(int result) {
    m_result = result;
    if (result == IDOK) {
        accept();
    } else {
        QDialog::reject();
    }
}

void CTipsDlg::reject() {
    // An answer already recorded is kept; Cancel is filled in just for a prompt that closes
    // unanswered.
    if (m_result == 0) m_result = IDCANCEL;
    QDialog::reject();
}

void CTipsDlg::showEvent(QShowEvent* event) {
    // Placed at the first show, from the main window's position at that moment. Later shows keep
    // the place the user moved it to.
    if (!m_placed) {
        move(CentredOver(MainWindowOf(parentWidget()), size()));
        m_placed = true;
    }
    QDialog::showEvent(event);
}
