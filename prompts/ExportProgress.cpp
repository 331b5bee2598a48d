/*
 * Drives an export's progress dialog from inside the export's own loop, with one clock that
 * decides both when the dialog appears and when events are handled. A close handled during Step()
 * sets the shared stop flag, which the same call reads before it returns.
 */
#include "prompts/ExportProgress.h"

#include <QCoreApplication>

#include "core/CAppData.h"

ExportProgress::ExportProgress(QWidget* parent, int showAfterMs, int eventIntervalMs)
    : m_dialog(new CTemp_Information(TEMP_INFO_PROGRESS, parent)),
      m_showAfterMs(showAfterMs),
      m_eventIntervalMs(eventIntervalMs) {
    // A 1 left by an earlier export would end this one at its first Step().
    g_appData.m_exportState = 0;
    m_dialog->m_progressKind = PROGRESS_KIND_EXPORT;
    m_dialog->SetStopsExport(true);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_clock.start();
    if (m_showAfterMs <= 0) ShowDialog();
}

ExportProgress::~ExportProgress() {
    Finish();
    delete m_dialog;  // null when the parent took it along already
}

bool ExportProgress::Step() {
    if (!m_finished && m_dialog) {
        const qint64 now = m_clock.elapsed();
        if (!m_shown && now >= m_showAfterMs) ShowDialog();
        if (m_shown && now - m_lastEventsAt >= m_eventIntervalMs) {
            m_lastEventsAt = now;
            QCoreApplication::processEvents();
        }
    }
    return !Stopped();
}

bool ExportProgress::Stopped() const { return g_appData.m_exportState.load() == 1; }

void ExportProgress::Finish() {
    if (m_finished) return;
    // Keeps a later Step() from showing the dialog again.
    m_finished = true;
    if (m_dialog) m_dialog->StopProgress();
}

void ExportProgress::ShowDialog() {
    m_shown = true;
    m_dialog->Create();  // the export kind shows itself and starts its bar
    m_lastEventsAt = m_clock.elapsed();
    QCoreApplication::processEvents();
}
