#pragma once

// The program's status dialog. One dialog whose controls are laid out by a TempInfoMode: the
// progress of long work, the success and failure notices of an export, and the entry and
// confirmation of the project-wide profit rate.

#include <QDialog>
#include <functional>

#include "prompts/PromptResult.h"
#include "platform/Messages.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

enum TempInfoMode : int {
    TEMP_INFO_PROGRESS = 1,
    TEMP_INFO_SUCCESS = 2,
    TEMP_INFO_EXPORT_FAILED = 5,
    TEMP_INFO_PROFIT_ENTRY = 6,
    TEMP_INFO_PROFIT_CONFIRM = 7,  // reached only from an accepted entry
};

enum ProgressKind : int {
    PROGRESS_KIND_GENERATE = 1,
    PROGRESS_KIND_EXPORT = 2,
};

// What confirming the profit rate reaches besides g_appData.
struct ProfitRateHooks {
    CMessageTarget* tablePage = nullptr;  // is posted WM_TABLE_COMMAND TABLE_CMD_APPLY_PROFIT
    std::function<void()> saveSettings;   // saves the settings with the table page's show flags
};

class CTemp_Information : public QDialog, public CMessageTarget {
    Q_OBJECT
public:
    explicit CTemp_Information(int mode, QWidget* parent = nullptr);

    // Lays the dialog out for its mode and runs it modally. Returns IDOK when a button ended
    // it and IDCANCEL when it was closed; m_result tells more.
    int DoModal();
    // Lays the dialog out for its mode and leaves it hidden (modeless use). The export kind of
    // the progress mode starts its progress at once.
    void Create();

    // Shows the progress over the main window and starts its bar (timer 1).
    void StartProgress();
    // Stops the bar and hides the dialog; the owner's end of a progress.
    void StopProgress();

    void SetProfitRateHooks(ProfitRateHooks hooks) { m_profitHooks = std::move(hooks); }
    // Marks the export's own progress dialog: closing it stops the export
    // (CAppData::m_exportState = 1). Other uses of the dialog leave that flag alone.
    void SetStopsExport(bool stops) { m_stopsExport = stops; }

    QPushButton* CloseButton() const { return m_closeButton; }
    QPushButton* SureButton() const { return m_sureButton; }
    QPushButton* IconButton() const { return m_iconButton; }
    QProgressBar* ProgressBar() const { return m_progressBar; }
    QLabel* PercentText() const { return m_percentText; }
    QLabel* TitleText() const { return m_titleText; }
    QLabel* MessageText() const { return m_messageText; }
    QLineEdit* ProfitEdit() const { return m_profitEdit; }
    QLineEdit* ReminderEdit() const { return m_reminderEdit; }

    void OnTimer(unsigned id) override;

    int m_mode;
    int m_progressKind = 0;  // ProgressKind; set by the caller before the dialog is laid out
    int m_result = 0;        // IDOK when the sure button confirmed, IDCANCEL when closed
    int m_progressStep = 5;  // 5 per tick, 1 once the bar is above 90

    static constexpr int kWidth = 415;
    static constexpr int kHeight = 230;
    static constexpr unsigned kProgressTimer = 1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void LayOutProgress();
    void LayOutSuccess();
    void LayOutExportFailed();
    void LayOutProfitEntry();
    void ShowNoticeResult(const QString& text, const QRect& place);
    void ShowProgressTexts();
    void ProgressTick();
    void OnCloseButton();
    void OnSureButton();
    void CheckProfitRate();
    void ConfirmProfitRate();
    void ReturnToProfitEntry();
    void StopExportIfOwned();

    QPushButton* m_closeButton;
    QProgressBar* m_progressBar;
    QLabel* m_percentText;
    QPushButton* m_sureButton;
    QLineEdit* m_profitEdit;
    QLineEdit* m_reminderEdit;
    QPushButton* m_iconButton;
    QLabel* m_titleText;
    QLabel* m_messageText;

    ProfitRateHooks m_profitHooks;
    QString m_pendingRate;  // the accepted entry, stored only when the user confirms it
    bool m_stopsExport = false;
    bool m_laidOut = false;
};
