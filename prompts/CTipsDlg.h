#pragma once

// The program's yes/no prompt: a fixed question chosen by a TipsKind, one to three buttons
// chosen by a TipsButtons layout, and the answer in m_result after the modal run.

#include <QDialog>

#include "prompts/PromptResult.h"

class QLabel;
class QPushButton;

enum TipsKind : int {
    TIPS_SAVE_CHANGES = 2,
    TIPS_DELETE_ITEM = 3,
    TIPS_NEED_TWO_ROOMS = 6,
    TIPS_CREATE_PROJECT_FIRST = 7,
    TIPS_AREA_CHANGED = 8,
    TIPS_PROJECT_EXISTS = 9,
    TIPS_NO_TEMPLATE_RIGHT = 10,
    TIPS_PROJECT_KIND_EXISTS = 11,
    TIPS_CONSTRUCTION_KIND_EXISTS = 12,
};

enum TipsButtons : int {
    TIPS_BUTTONS_OK_NO_CANCEL = 0,  // also every value not listed here
    TIPS_BUTTONS_OK = 1,
    TIPS_BUTTONS_OK_CANCEL = 7,
};

// The question of a kind; empty for a kind without one.
QString TipsKindText(int kind);

class CTipsDlg : public QDialog {
    Q_OBJECT
public:
    CTipsDlg(int kind, int buttons, QWidget* parent = nullptr);

    // Runs the prompt modally over the main window. Returns IDOK for OK and IDCANCEL for No,
    // Cancel and a close; the answer itself is m_result.
    int DoModal();

    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* NoButton() const { return m_noButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }
    QLabel* MessageText() const { return m_messageText; }

    int m_kind;
    int m_buttons;
    int m_result = 0;  // 0 until answered; then IDOK, IDNO or IDCANCEL

    static constexpr int kWidth = 415;
    static constexpr int kHeight = 230;

public slots:
    // Escape and the title bar's close answer Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void LayOutButtons();
    void Answer(int result);

    QPushButton* m_titleImage;
    QLabel* m_messageText;
    QPushButton* m_okButton;
    QPushButton* m_noButton;
    QPushButton* m_cancelButton;
    bool m_placed = false;
};
