#pragma once

// The progress strip's end of the channel to its partner, the main program (see
// ProgressStripChannel). The strip's command line carries the partner's process id; the
// strip connects to the socket named after it, announces itself once and then follows the
// partner's placement and close lines.

#include <QObject>
#include <QRect>
#include <QString>

#include "platform/ProgressStripChannelReader.h"

class QLocalSocket;

class ProgressStripChannelClient : public QObject {
    Q_OBJECT
public:
    explicit ProgressStripChannelClient(QObject* parent = nullptr);
    ~ProgressStripChannelClient() override;

    // The partner id at the start of a command line: blanks, then decimal digits. Text that
    // does not start with a number, or a number beyond the largest process id, gives 0.
    static qint64 ParsePartnerId(const QString& commandLine);

    // Connects to the main program with process id `pid` when it listens and runs as this
    // user. False for 0, a stale id or a foreign peer; nothing is connected then.
    bool ConnectTo(qint64 pid);
    bool IsConnected() const;
    // Announces the strip to its partner.
    void AnnounceReady();

signals:
    void placeReceived(const QRect& screenRect);
    void closeReceived();
    // The partner's end went away, or it sent something that broke the channel.
    void partnerGone();

private:
    void OnReadyRead();

    QLocalSocket* m_socket = nullptr;
    ProgressStripChannelReader m_reader;
};
