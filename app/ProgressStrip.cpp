/*
 * Starts the strip program and keeps it only while an operation wants it. Start and Launch both go
 * through StartProgram; Launch returns at once and leaves m_launched set, which the next Start
 * clears as it takes the strip over. OnStripReady dismisses a strip that announces itself while
 * neither m_waiting nor m_launched is set.
 */
#include "app/ProgressStrip.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "core/CAppData.h"
#include "platform/Paths.h"

ProgressStrip::ProgressStrip(QObject* parent) : QObject(parent) {
    connect(&m_channel, &ProgressStripChannel::stripReady, this, &ProgressStrip::OnStripReady);
}

void ProgressStrip::OnStripReady() {
    // Too late: the operation went on without it.
    if (!m_waiting && !m_launched) m_channel.SendClose();
    emit stripReady();
}

bool ProgressStrip::StartProgram() {
    // A strip still connected is one that came too late and is on its way out.
    if (m_channel.HasStrip()) return false;
    // Listening comes before the start, so that a fast strip finds the channel open.
    if (!m_channel.Listen()) return false;
    const QString program = JoinPath(ProgramFolder(), QStringLiteral("TarvelloStep"));
    const QStringList args{QString::number(QCoreApplication::applicationPid())};
    qint64 pid = 0;
    const bool started =
        m_startProgram ? m_startProgram(program, args, &pid) : QProcess::startDetached(program, args, QString(), &pid);
    if (!started) return false;
    m_lastPid = pid;
    return true;
}

void ProgressStrip::WaitForAnnouncement(int waitMs) {
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The constructor connected OnStripReady to this signal earlier, and Qt calls slots in
    // connection order, so it still sees m_waiting true and keeps the strip.
    connect(&m_channel, &ProgressStripChannel::stripReady, &loop, &QEventLoop::quit);
    m_waiting = true;
    deadline.start(waitMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_waiting = false;
}

bool ProgressStrip::Start(int waitMs) {
    if (waitMs < 0) waitMs = m_announceWaitMs;
    if (m_launched) {
        m_launched = false;
    } else if (!StartProgram()) {
        return false;
    }
    if (!m_channel.HasStrip()) WaitForAnnouncement(waitMs);
    return m_channel.HasStrip();
}

bool ProgressStrip::Launch() {
    if (m_launched) return true;
    m_launched = StartProgram();
    return m_launched;
}

void ProgressStrip::CancelLaunch() {
    if (!m_launched) return;
    // With the flag cleared, OnStripReady sends away a strip that has yet to come.
    m_launched = false;
    if (m_channel.HasStrip()) m_channel.SendClose();
}

void ProgressStrip::Place(const QRect& screenRect) { m_channel.SendPlace(screenRect); }

void ProgressStrip::Close() { m_channel.SendClose(); }
