/*
 * Connects to the socket named after a process id, checks that the peer runs as the same user, and
 * turns the lines it sends into signals. ParsePartnerId supplies the id, ConnectTo must succeed
 * before AnnounceReady has any effect, and from then on OnReadyRead feeds m_reader as bytes
 * arrive.
 */
#include "platform/ProgressStripChannelClient.h"

#include <QLocalSocket>

#include "platform/ProgressStripChannel.h"

namespace {
// Linux never hands out a process id above 2^22.
constexpr qint64 kMaxProcessId = 4194304;
constexpr int kConnectWaitMs = 1000;
}  // namespace

ProgressStripChannelClient::ProgressStripChannelClient(QObject* parent) : QObject(parent) {}

ProgressStripChannelClient::~ProgressStripChannelClient() {
    // The socket is a child and outlives this destructor's body; its closing must not raise
    // signals on a half-destroyed client.
    if (m_socket) m_socket->disconnect(this);
}

qint64 ProgressStripChannelClient::ParsePartnerId(const QString& commandLine) {
    qsizetype i = 0;
    while (i < commandLine.size() && (commandLine[i] == u' ' || commandLine[i] == u'\t')) ++i;
    qint64 value = 0;
    bool any = false;
    for (; i < commandLine.size() && commandLine[i] >= u'0' && commandLine[i] <= u'9'; ++i) {
        value = value * 10 + (commandLine[i].unicode() - u'0');
        any = true;
        // Testing after each digit stops long input before it can overflow: "4194304" passes,
        // "4194305" gives 0.
        if (value > kMaxProcessId) return 0;
    }
    // Text after the digits is ignored, so " 1234 x" gives 1234.
    return any ? value : 0;
}

bool ProgressStripChannelClient::ConnectTo(qint64 pid) {
    // m_socket is not cleared when the partner goes, so one object connects successfully once at
    // most.
    if (pid <= 0 || m_socket) return false;
    const QString path = ProgressStripChannel::SocketPath(pid);
    if (path.isEmpty()) return false;
    auto* socket = new QLocalSocket(this);
    socket->connectToServer(path);
    // Blocks the calling thread for up to kConnectWaitMs.
    if (!socket->waitForConnected(kConnectWaitMs) ||
        !ProgressStripChannel::AcceptsPeerUser(ProgressStripChannel::PeerUserId(socket->socketDescriptor()),
                                               ProgressStripChannel::OwnUserId())) {
        socket->abort();
        delete socket;
        return false;
    }
    m_socket = socket;
    connect(socket, &QLocalSocket::readyRead, this, &ProgressStripChannelClient::OnReadyRead);
    connect(socket, &QLocalSocket::disconnected, this, &ProgressStripChannelClient::partnerGone);
    return true;
}

bool ProgressStripChannelClient::IsConnected() const {
    return m_socket && m_socket->state() == QLocalSocket::ConnectedState;
}

void ProgressStripChannelClient::AnnounceReady() {
    if (!IsConnected()) return;
    m_socket->write(ProgressStripChannelReader::NotifyLine(ProgressStripChannelReader::kStripReadyCode));
    m_socket->flush();
}

void ProgressStripChannelClient::OnReadyRead() {
    for (const ProgressStripMessage& message : m_reader.Feed(m_socket->readAll())) {
        if (message.kind == ProgressStripMessage::Place) emit placeReceived(message.rect);
        if (message.kind == ProgressStripMessage::Close) {
            emit closeReceived();
            // Lines that follow a close in the same batch are not acted on.
            return;
        }
    }
    if (m_reader.Broken()) {
        // Disconnecting first keeps abort() from raising partnerGone() through the socket's
        // disconnected signal as well as below.
        m_socket->disconnect(this);
        m_socket->abort();
        emit partnerGone();
    }
}
