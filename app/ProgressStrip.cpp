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
    if (!m_waiting) m_channel.SendClose();
    emit stripReady();
}

bool ProgressStrip::Start(int waitMs) {
    if (waitMs < 0) waitMs = m_announceWaitMs;
    // A strip still connected is one that came too late and is on its way out.
    if (m_channel.HasStrip()) return false;
    if (!m_channel.Listen()) return false;
    const QString program = JoinPath(ProgramFolder(), QStringLiteral("TarvelloStep"));
    const QStringList args{QString::number(QCoreApplication::applicationPid())};
    qint64 pid = 0;
    const bool started =
        m_startProgram ? m_startProgram(program, args, &pid) : QProcess::startDetached(program, args, QString(), &pid);
    if (!started) return false;
    m_lastPid = pid;

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&m_channel, &ProgressStripChannel::stripReady, &loop, &QEventLoop::quit);
    m_waiting = true;
    deadline.start(waitMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_waiting = false;
    return m_channel.HasStrip();
}

void ProgressStrip::Place(const QRect& screenRect) { m_channel.SendPlace(screenRect); }

void ProgressStrip::Close() { m_channel.SendClose(); }
