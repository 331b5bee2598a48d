#pragma once

// The main program's end of the private channel to its progress strip, the separate program
// that shows a busy bar over the main window's bottom edge. The strip is started with this
// process's id on its command line; it finds the channel by that id and announces itself.
//
// The channel is a local socket in the user's runtime folder (mode 0700), named after this
// process's id, with user-only access; a peer is accepted only when its user id is this
// process's own. One strip at a time: a second strip that announces itself while one is up is
// told to close. stripGone() is raised when the announced strip's connection ends for any
// reason (it closed, died, or sent an over-long line), which the main window takes as "done".

#include <QObject>
#include <QRect>
#include <QString>
#include <map>

#include "platform/ProgressStripChannelReader.h"

class QLocalServer;
class QLocalSocket;

class ProgressStripChannel : public QObject {
    Q_OBJECT
public:
    explicit ProgressStripChannel(QObject* parent = nullptr);
    ~ProgressStripChannel() override;

    // Starts listening on the socket of this process; a stale socket file of the same name is
    // replaced. False when the runtime folder is unusable or the socket cannot be made.
    bool Listen();
    QString ServerPath() const;

    // True while an announced strip is connected.
    bool HasStrip() const { return m_strip != nullptr; }
    // Lays the strip over a screen rectangle; false when no strip is up.
    bool SendPlace(const QRect& screenRect);
    // Tells the strip to end; false when no strip is up. stripGone() follows when it has gone.
    bool SendClose();

    // Where the main program with process id `pid` listens; empty without a runtime folder.
    static QString SocketPath(qint64 pid);
    // The user id of the process at the other end of a connected local socket; -1 unknown.
    static qint64 PeerUserId(qintptr socketDescriptor);
    // Whether a peer of user `peerUid` may talk to a process of user `ownUid`.
    static bool AcceptsPeerUser(qint64 peerUid, qint64 ownUid);
    static qint64 OwnUserId();

signals:
    void stripReady();
    void stripGone();

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void OnDisconnected(QLocalSocket* socket);
    void Drop(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    QLocalSocket* m_strip = nullptr;
    std::map<QLocalSocket*, ProgressStripChannelReader> m_readers;
};
