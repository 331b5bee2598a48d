/*
 * Accepts local connections, feeds the bytes of each socket to a line reader of its own, and makes
 * a peer that announces itself m_strip, the target of SendPlace and SendClose, while that place is
 * free. m_readers holds the sockets still in use: OnNewConnection adds an entry, Drop takes it
 * out, and a socket without one is ignored. No peer arrives until Listen has succeeded and an
 * event loop delivers the signals.
 */
#include "platform/ProgressStripChannel.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

ProgressStripChannel::ProgressStripChannel(QObject* parent) : QObject(parent) {}

ProgressStripChannel::~ProgressStripChannel() {
    // The sockets are children of this object; no signal may reach a half-destroyed channel.
    for (auto& [socket, reader] : m_readers) socket->disconnect(this);
}

bool ProgressStripChannel::Listen() {
    const QString path = SocketPath(QCoreApplication::applicationPid());
    if (path.isEmpty()) return false;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &ProgressStripChannel::OnNewConnection);
    }
    // This return has to come before removeServer, which would delete the socket file of the
    // server that is already listening.
    if (m_server->isListening()) return true;
    // A file left by an earlier process with the same id is no live partner.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

QString ProgressStripChannel::ServerPath() const {
    return m_server && m_server->isListening() ? m_server->fullServerName() : QString();
}

QString ProgressStripChannel::SocketPath(qint64 pid) {
    // Qt makes the runtime folder with mode 0700 and refuses one that others can enter.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) return {};
    return folder + "/pellinvale-strip-" + QString::number(pid);
}

qint64 ProgressStripChannel::PeerUserId(qintptr socketDescriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    // A failed or short answer becomes -1, which AcceptsPeerUser refuses; a real user id is
    // unsigned and widens to qint64, so it cannot be mistaken for it.
    if (socketDescriptor < 0 ||
        getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return -1;
    return credentials.uid;
}

bool ProgressStripChannel::AcceptsPeerUser(qint64 peerUid, qint64 ownUid) {
    return peerUid >= 0 && peerUid == ownUid;
}

qint64 ProgressStripChannel::OwnUserId() { return geteuid(); }

bool ProgressStripChannel::SendPlace(const QRect& screenRect) {
    if (!m_strip) return false;
    m_strip->write(ProgressStripChannelReader::PlaceLine(screenRect));
    m_strip->flush();
    return true;
}

bool ProgressStripChannel::SendClose() {
    if (!m_strip) return false;
    m_strip->write(ProgressStripChannelReader::CloseLine());
    m_strip->flush();
    return true;
}

void ProgressStripChannel::OnNewConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!AcceptsPeerUser(PeerUserId(socket->socketDescriptor()), OwnUserId())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_readers.emplace(socket, ProgressStripChannelReader());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { OnDisconnected(socket); });
        // Bytes that came in before readyRead was connected raise no signal here, so they are read
        // at once.
        if (socket->bytesAvailable() > 0) OnReadyRead(socket);
    }
}

void ProgressStripChannel::OnReadyRead(QLocalSocket* socket) {
    auto it = m_readers.find(socket);
    if (it == m_readers.end()) return;
    for (const ProgressStripMessage& message : it->second.Feed(socket->readAll())) {
        if (message.kind != ProgressStripMessage::Notify ||
            message.code != ProgressStripChannelReader::kStripReadyCode)
            continue;
        if (m_strip == socket) continue;  // announced already
        if (m_strip) {
            // One strip at a time: the newcomer is sent away.
            socket->write(ProgressStripChannelReader::CloseLine());
            socket->flush();
            // The newcomer keeps its reader until it disconnects; as it is not m_strip, its end
            // raises no stripGone().
            continue;
        }
        m_strip = socket;
        emit stripReady();
        // A handler that sends may find the connection dead and end up in Drop, which erases the
        // entry and leaves `it` dangling. The lookup by key tells without touching `it`.
        if (m_readers.find(socket) == m_readers.end()) return;  // a handler dropped it
    }
    if (it->second.Broken()) Drop(socket);
}

void ProgressStripChannel::OnDisconnected(QLocalSocket* socket) { Drop(socket); }

void ProgressStripChannel::Drop(QLocalSocket* socket) {
    // Erasing first makes a second call for the same socket return here, so stripGone() is raised
    // once at most per strip.
    if (m_readers.erase(socket) == 0) return;
    socket->disconnect(this);
    socket->abort();
    // Drop can run inside one of the socket's own signals, so deletion waits for the event loop.
    socket->deleteLater();
    if (m_strip == socket) {
        m_strip = nullptr;
        emit stripGone();
    }
}
