#pragma once

// The progress of an export that runs in steps on the user-interface thread. The export makes
// one object for its whole run and calls Step() before each row or cell:
//
//     ExportProgress progress(mainWindow);
//     for (int row = 0; row < rows; ++row) {
//         if (!progress.Step()) break;  // the user closed the progress dialog
//         ...
//     }
//
// The object clears the stop flag (CAppData::m_exportState) when it starts. Its progress
// dialog appears, application-modal, only when the export still runs after a short delay, and
// Step() lets it repaint and take the user's close at a bounded rate. Closing the dialog sets
// the stop flag, so the next Step() returns false. The dialog is gone when the object ends,
// so a quick export leaves nothing behind. While the dialog shows, Step() also delivers posted
// messages and timers, as every modal dialog's loop does; user input reaches only the dialog.

#include <QElapsedTimer>
#include <QPointer>

#include "prompts/CTemp_Information.h"

class ExportProgress {
public:
    static constexpr int kShowAfterMs = 300;
    static constexpr int kEventIntervalMs = 30;

    explicit ExportProgress(QWidget* parent, int showAfterMs = kShowAfterMs,
                            int eventIntervalMs = kEventIntervalMs);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    // Call before each row or cell: false once the user has stopped the export.
    bool Step();
    bool Stopped() const;
    // Ends the progress dialog (the destructor does it too).
    void Finish();

    // The progress dialog; it is visible only while the progress shows.
    CTemp_Information* Dialog() const { return m_dialog; }

private:
    void ShowDialog();

    QPointer<CTemp_Information> m_dialog;
    QElapsedTimer m_clock;
    qint64 m_lastEventsAt = 0;
    int m_showAfterMs;
    int m_eventIntervalMs;
    bool m_shown = false;
    bool m_finished = false;
};
