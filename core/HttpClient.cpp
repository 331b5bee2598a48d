#include "core/HttpClient.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QSslSocket>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>

namespace {

std::atomic<int> g_connectMs{HttpTimeouts{}.connectMs};
std::atomic<int> g_totalMs{HttpTimeouts{}.totalMs};
std::atomic<int> g_idleMs{HttpTimeouts{}.idleMs};

// Reads an HTTP/1.1 reply as its bytes arrive and tells when it is complete: at the announced
// length, at the last chunk of a chunked body, or, for a reply with neither, when the server
// closes the connection. QNetworkReply takes a chunked body cut off by a closed connection for
// a whole one now and then; this reader never does.
class ReplyReader {
public:
    ReplyReader(bool headRequest, qint64 maxBodyBytes) : m_head(headRequest), m_max(maxBodyBytes) {}

    // Takes the next bytes; false when the reply is malformed or too large (see Error()).
    bool Feed(const QByteArray& bytes) {
        m_pending += bytes;
        while (!m_done && m_error.isEmpty()) {
            const qsizetype before = m_pending.size();
            const State state = m_state;
            Step();
            if (m_state == state && m_pending.size() == before) break;  // waits for more bytes
        }
        return m_error.isEmpty();
    }

    // The connection closed: a reply that runs until then ends here; any other is cut off.
    void Close() {
        if (m_done || !m_error.isEmpty()) return;
        if (m_state == State::BodyToClose) {
            m_done = true;
            return;
        }
        m_error = m_state == State::StatusLine && m_status == 0 && m_pending.isEmpty()
                      ? QStringLiteral("connection closed without a reply")
                      : QStringLiteral("connection closed before the reply was complete");
    }

    bool Done() const { return m_done; }
    const QString& Error() const { return m_error; }
    bool TooLarge() const { return m_tooLarge; }
    int Status() const { return m_status; }
    QByteArray& Body() { return m_body; }

private:
    enum class State { StatusLine, Headers, BodyLength, BodyToClose, ChunkSize, ChunkData, ChunkEnd, Trailers };

    // One line without its line end, when a whole one has arrived.
    bool TakeLine(QByteArray& line) {
        const qsizetype end = m_pending.indexOf('\n');
        if (end < 0) {
            if (m_pending.size() > kMaxLine) m_error = QStringLiteral("malformed reply");
            return false;
        }
        line = m_pending.left(end);
        if (line.endsWith('\r')) line.chop(1);
        m_pending.remove(0, end + 1);
        return true;
    }

    void AddBody(qsizetype n) {
        m_body += m_pending.left(n);
        m_pending.remove(0, n);
        if (m_body.size() > m_max) {
            m_tooLarge = true;
            m_error = QStringLiteral("reply too large");
        }
    }

    void StartBody() {
        const bool noBody = m_head || m_status == 204 || m_status == 304;
        if (noBody) {
            m_done = true;
        } else if (m_chunked) {
            m_state = State::ChunkSize;
        } else if (m_length >= 0) {
            m_state = State::BodyLength;
            m_done = m_length == 0;
        } else {
            m_state = State::BodyToClose;
        }
    }

    void Step() {
        QByteArray line;
        switch (m_state) {
            case State::StatusLine: {
                if (!TakeLine(line)) return;
                const QList<QByteArray> parts = line.split(' ');
                bool ok = false;
                m_status = parts.value(1).toInt(&ok);
                if (!line.startsWith("HTTP/1.") || !ok || m_status < 100 || m_status > 999) {
                    m_error = QStringLiteral("malformed reply");
                    return;
                }
                m_state = State::Headers;
                return;
            }
            case State::Headers: {
                if (!TakeLine(line)) return;
                if (!line.isEmpty()) {
                    const qsizetype colon = line.indexOf(':');
                    if (colon <= 0) return;  // a stray line is ignored
                    const QByteArray name = line.left(colon).trimmed().toLower();
                    const QByteArray value = line.mid(colon + 1).trimmed();
                    if (name == "transfer-encoding" && value.toLower().contains("chunked")) m_chunked = true;
                    if (name == "content-length") {
                        bool ok = false;
                        m_length = value.toLongLong(&ok);
                        if (!ok || m_length < 0) m_error = QStringLiteral("malformed reply");
                    }
                    return;
                }
                if (m_status < 200) {  // an interim reply ("100 Continue"): the real one follows
                    m_state = State::StatusLine;
                    m_chunked = false;
                    m_length = -1;
                    return;
                }
                StartBody();
                return;
            }
            case State::BodyLength: {
                const qsizetype n = std::min<qint64>(m_pending.size(), m_length - m_body.size());
                AddBody(n);
                if (m_body.size() == m_length) m_done = true;
                return;
            }
            case State::BodyToClose:
                AddBody(m_pending.size());
                return;
            case State::ChunkSize: {
                if (!TakeLine(line)) return;
                const qsizetype semicolon = line.indexOf(';');
                bool ok = false;
                m_chunkLeft = (semicolon < 0 ? line : line.left(semicolon)).trimmed().toLongLong(&ok, 16);
                if (!ok || m_chunkLeft < 0) {
                    m_error = QStringLiteral("malformed reply");
                    return;
                }
                m_state = m_chunkLeft == 0 ? State::Trailers : State::ChunkData;
                return;
            }
            case State::ChunkData: {
                const qsizetype n = std::min<qint64>(m_pending.size(), m_chunkLeft);
                AddBody(n);
                m_chunkLeft -= n;
                if (m_chunkLeft == 0) m_state = State::ChunkEnd;
                return;
            }
            case State::ChunkEnd:
                if (!TakeLine(line)) return;
                if (!line.isEmpty()) m_error = QStringLiteral("malformed reply");
                m_state = State::ChunkSize;
                return;
            case State::Trailers:
                if (!TakeLine(line)) return;
                if (line.isEmpty()) m_done = true;
                return;
        }
    }

    static constexpr qsizetype kMaxLine = 64 * 1024;
    const bool m_head;
    const qint64 m_max;
    State m_state = State::StatusLine;
    QByteArray m_pending;
    QByteArray m_body;
    QString m_error;
    int m_status = 0;
    bool m_chunked = false;
    qint64 m_length = -1;
    qint64 m_chunkLeft = 0;
    bool m_done = false;
    bool m_tooLarge = false;
};

QByteArray RequestBytes(const HttpRequest& request, bool tls) {
    const QUrl& url = request.url;
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty()) target = "/";
    const int defaultPort = tls ? 443 : 80;
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (host.contains(':')) host = '[' + host + ']';  // IPv6 literal
    if (url.port(defaultPort) != defaultPort) host += ':' + QByteArray::number(url.port());
    QByteArray bytes = request.method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto& header : request.headers) bytes += header.first + ": " + header.second + "\r\n";
    if (!request.body.isEmpty() || request.method == "POST" || request.method == "PUT")
        bytes += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    bytes += "Connection: close\r\n\r\n";
    return bytes + request.body;
}

// Runs on the network thread: one socket, one local event loop.
void RunExchange(const HttpRequest& request, HttpReply& result) {
    const bool tls = request.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    std::unique_ptr<QTcpSocket> socket(tls ? new QSslSocket : new QTcpSocket);
    socket->setProxy(QNetworkProxy::NoProxy);
    ReplyReader reader(request.method == "HEAD", request.maxReplyBytes);
    QEventLoop loop;
    QTimer connectTimer;
    QTimer totalTimer;
    QTimer idleTimer;
    for (QTimer* timer : {&connectTimer, &totalTimer, &idleTimer}) {
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, &loop, [&] {
            result.timedOut = true;
            loop.quit();
        });
    }
    QString socketError;
    // Once connected, the exchange lives as long as bytes keep moving.
    const auto progress = [&] {
        connectTimer.stop();
        idleTimer.start(request.timeouts.idleMs);
    };
    const auto send = [&] {
        progress();
        socket->write(RequestBytes(request, tls));
    };
    if (tls)
        QObject::connect(static_cast<QSslSocket*>(socket.get()), &QSslSocket::encrypted, &loop, send);
    else
        QObject::connect(socket.get(), &QTcpSocket::connected, &loop, send);
    if (tls) QObject::connect(socket.get(), &QTcpSocket::connected, &loop, progress);
    QObject::connect(socket.get(), &QTcpSocket::bytesWritten, &loop, progress);
    QObject::connect(socket.get(), &QTcpSocket::readyRead, &loop, [&] {
        progress();
        if (!reader.Feed(socket->readAll()) || reader.Done()) loop.quit();
    });
    QObject::connect(socket.get(), &QTcpSocket::disconnected, &loop, [&] {
        reader.Feed(socket->readAll());
        reader.Close();
        loop.quit();
    });
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError) return;  // the disconnect tells the rest
        socketError = socket->errorString();
        loop.quit();
    });

    connectTimer.start(request.timeouts.connectMs);
    totalTimer.start(request.timeouts.totalMs);
    const QString host = request.url.host();
    const quint16 port = static_cast<quint16>(request.url.port(tls ? 443 : 80));
    if (tls)
        static_cast<QSslSocket*>(socket.get())->connectToHostEncrypted(host, port);
    else
        socket->connectToHost(host, port);
    loop.exec();
    QObject::disconnect(socket.get(), nullptr, nullptr, nullptr);
    socket->abort();

    result.status = reader.Status();
    result.body = std::move(reader.Body());
    if (result.timedOut)
        result.error = QStringLiteral("timed out");
    else if (!reader.Error().isEmpty())
        result.error = reader.Error();
    else if (!reader.Done())
        result.error = socketError.isEmpty() ? QStringLiteral("no reply") : socketError;
}

}  // namespace

HttpTimeouts DefaultHttpTimeouts() { return {g_connectMs.load(), g_totalMs.load(), g_idleMs.load()}; }

void SetDefaultHttpTimeouts(const HttpTimeouts& timeouts) {
    g_connectMs = timeouts.connectMs;
    g_totalMs = timeouts.totalMs;
    g_idleMs = timeouts.idleMs;
}

HttpReply SendHttpRequest(const HttpRequest& request) {
    HttpReply result;
    if (!request.url.isValid() || request.url.host().isEmpty()) {
        result.error = QStringLiteral("no host");
        return result;
    }
    std::unique_ptr<QThread> thread(QThread::create([&] { RunExchange(request, result); }));
    thread->start();
    thread->wait();
    return result;
}

QUrl MakeHttpUrl(const QString& scheme, const QString& hostAndPort, const QString& pathAndQuery) {
    if (hostAndPort.trimmed().isEmpty()) return {};
    QString path = pathAndQuery;
    if (!path.startsWith(u'/')) path.prepend(u'/');
    return QUrl(scheme + QStringLiteral("://") + hostAndPort.trimmed() + path, QUrl::TolerantMode);
}
