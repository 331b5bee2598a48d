#pragma once

// The progress strip: a thin, frameless, stay-on-top utility window without a taskbar entry
// that steps a busy bar until its partner, the main program, closes it. The partner's process
// id comes from the command line; when it names a listening partner the strip connects,
// announces itself once and takes the place the partner sends. Without a partner it still
// shows and steps. It ends at the tick after `tickLimit`, at once on a close line, and when
// the partner's connection drops.

#include <QDialog>
#include <QIcon>

#include "platform/Messages.h"

class ProgressStripChannelClient;
class QProgressBar;

class CTarvelloStepDlg : public QDialog, public CMessageTarget {
    Q_OBJECT
public:
    static constexpr unsigned kStepTimer = 1001;
    static constexpr int kDefaultIntervalMs = 300;
    static constexpr int kDefaultTickLimit = 200;

    explicit CTarvelloStepDlg(const QString& commandLine, int intervalMs = kDefaultIntervalMs,
                              int tickLimit = kDefaultTickLimit, QWidget* parent = nullptr);
    ~CTarvelloStepDlg() override;

    void OnTimer(unsigned id) override;

    // The partner id read from the command line (0 for none).
    qint64 partnerId() const { return m_partnerId; }
    bool connectedToPartner() const;
    int ticks() const { return m_ticks; }
    QProgressBar* progressBar() const { return m_progress; }

private:
    void OnInitDialog(const QString& commandLine);
    void StepIt();

    QIcon m_icon;
    QProgressBar* m_progress = nullptr;
    ProgressStripChannelClient* m_channel = nullptr;
    qint64 m_partnerId = 0;
    int m_intervalMs;
    int m_tickLimit;
    int m_ticks = 0;
};
