/*
 * Runs a small HTTP or HTTPS server on a thread of its own, so that a test can script the replies
 * and look at the requests that came in. The constructor starts the thread and waits until Serve
 * has a port on the loopback address. Attach buffers each connection until ParseRequest finds a
 * whole request; Shared then records it and picks a reply, which Send writes as its behaviour
 * asks: whole, slowly, cut short or not at all. The two threads exchange requests and replies
 * through Shared, under its mutex.
 */
#include "tests/support/FakeWebService.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>

// Owned jointly by the service and the handlers of its connections, so it lasts as long as any of
// them can still use it. The mutex guards the fields below, and changed announces both that the
// server is ready and that a request has come in.
struct FakeWebService::Shared {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    QList<Request> requests;
    std::deque<Reply> queued;
    Reply defaultReply = Reply::WithStatus(404, "<html><body>not found</body></html>");
    bool ready = false;
    quint16 port = 0;

    // Records the request and picks its reply.
    Reply Take(const Request& request) {
        std::lock_guard<std::mutex> lock(mutex);
        requests.append(request);
        // Queued replies are used once each, in order, and the default fills in when none is left:
        // with two queued, the third request gets the default.
        Reply reply = defaultReply;
        if (!queued.empty()) {
            reply = queued.front();
            queued.pop_front();
        }
        // The request is recorded before its reply is sent, so a client that has its answer will
        // find the request in Requests().
        changed.notify_all();
        return reply;
    }
};

namespace {

using Request = FakeWebService::Request;
using Reply = FakeWebService::Reply;
using Behaviour = FakeWebService::Behaviour;

QByteArray ReasonPhrase(int status) {
    static const QPair<int, const char*> kPhrases[] = {
        {200, "OK"},
        {201, "Created"},
        {204, "No Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {400, "Bad Request"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {500, "Internal Server Error"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
    };
    for (const auto& phrase : kPhrases)
        if (phrase.first == status) return phrase.second;
    // A status outside the table still gets a phrase, so the status line keeps its three parts.
    return "Status";
}

// Parses a whole request from the start of `buffer`; false while it is incomplete.
bool ParseRequest(const QByteArray& buffer, Request& request) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    // value() gives an empty string for a missing part, so a malformed request line leaves fields
    // empty instead of reading out of range.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.version = requestLine.value(2);
    request.headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Skips lines without a colon or with nothing before it.
        if (colon <= 0) continue;
        request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // Without the header this is 0, and the request is complete at its blank line. With a head end
    // at 50 and a length of 10, the body starts at 54 and the buffer must hold 64 bytes.
    const qsizetype length = request.Header("Content-Length").toLongLong();
    const qsizetype bodyStart = headEnd + 4;
    if (buffer.size() - bodyStart < length) return false;
    request.body = buffer.mid(bodyStart, length);
    return true;
}

// `slow` one byte per `intervalMs`, then `rest` at once, then the connection closes.
void SendSlowly(QTcpSocket* socket, const QByteArray& slow, const QByteArray& rest, int intervalMs) {
    // The end of the slow part. disconnectFromHost lets bytes already written go out before it
    // closes.
    if (slow.isEmpty()) {
        socket->write(rest);
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    // Each step runs from the event loop, so the calls do not nest and other connections are
    // served in between. The socket is the timer's context, so a deleted socket ends the sequence.
    // Three slow bytes at 100 ms put the rest at 300 ms.
    QTimer::singleShot(intervalMs, socket, [socket, slow, rest, intervalMs] {
        socket->write(slow.left(1));
        socket->flush();
        SendSlowly(socket, slow.mid(1), rest, intervalMs);
    });
}

// Status line and headers, without the blank line that ends them.
QByteArray HeadLines(const Reply& reply) {
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + ReasonPhrase(reply.status) + "\r\n";
    for (const auto& header : reply.headers) head += header.first + ": " + header.second + "\r\n";
    return head;
}

// The body in chunks of at most 16 bytes, so a cut can fall anywhere among them; a body over
// 1 MB goes in 64 kB chunks to keep large replies cheap. A cut reply ends inside or after a
// chunk, never with the last.
QByteArray ChunkedBody(const QByteArray& body, const QByteArray& sent, bool cut) {
    QByteArray out;
    const qsizetype chunkSize = body.size() > 1024 * 1024 ? 64 * 1024 : 16;
    for (qsizetype at = 0; at < body.size(); at += chunkSize) {
        // The size line announces the full chunk while part is what really goes out. For a body of
        // 40 bytes with 20 sent, the first chunk is whole, and the second announces 10
        // (hexadecimal for 16) but carries 4 bytes and ends the output.
        const QByteArray chunk = body.mid(at, chunkSize);
        const QByteArray part = sent.mid(at, chunkSize);
        if (part.isEmpty()) break;
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + part;
        if (part.size() < chunk.size()) break;
        out += "\r\n";
    }
    // The zero-sized chunk is what tells a client that the body is complete, so a cut reply must
    // not have it.
    if (!cut) out += "0\r\n\r\n";
    return out;
}

void Send(QTcpSocket* socket, const Reply& reply) {
    switch (reply.behaviour) {
        case Behaviour::Silent:
            // The socket stays open, so the client is left waiting until it gives up by itself.
            return;
        case Behaviour::CloseWithoutReply:
            socket->disconnectFromHost();
            return;
        case Behaviour::CutInHead:
            // HeadLines leaves out the closing blank line, so the client sees the connection end
            // inside the headers.
            socket->write(HeadLines(reply));
            socket->flush();
            socket->disconnectFromHost();
            return;
        case Behaviour::Answer:
        case Behaviour::DropMidBody:
        case Behaviour::DropMidChunked:
        case Behaviour::Trickle:
        case Behaviour::TrickleHead:
            break;
    }
    const bool cut =
        reply.behaviour == Behaviour::DropMidBody || reply.behaviour == Behaviour::DropMidChunked;
    const QByteArray sent = cut ? reply.body.left(reply.sentBodyBytes) : reply.body;
    QByteArray head = HeadLines(reply);
    // Content-Length gives the size of the full body even when only part is sent; 30 bytes sent of
    // 100 still promise 100, which lets the client notice the cut.
    if (reply.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    const QByteArray whole = head + (reply.chunked ? ChunkedBody(reply.body, sent, cut) : sent);

    // The stretch sent slowly: none, the end of the reply, or the end of its head.
    qsizetype slowEnd = whole.size();
    if (reply.behaviour == Behaviour::TrickleHead) slowEnd = head.size();
    qsizetype slowStart = slowEnd;
    // With a head of 100 bytes, a body of 50 and slowBytes 20, Trickle sends bytes 130 to 150
    // slowly. TrickleHead sends 80 to 100 slowly and then the body at once. For the other
    // behaviours the slow stretch is empty and SendSlowly just closes. The max covers a slowBytes
    // larger than the stretch.
    if (reply.behaviour == Behaviour::Trickle || reply.behaviour == Behaviour::TrickleHead)
        slowStart = std::max<qsizetype>(0, slowEnd - reply.slowBytes);
    socket->write(whole.left(slowStart));
    socket->flush();
    SendSlowly(socket, whole.mid(slowStart, slowEnd - slowStart), whole.mid(slowEnd), reply.slowIntervalMs);
}

void Attach(QTcpSocket* socket, const std::shared_ptr<FakeWebService::Shared>& shared) {
    // The buffer and the flag belong to this one connection; the handler below holds them, and
    // they go when the socket is deleted.
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, answered, shared] {
        *buffer += socket->readAll();
        Request request;
        // A connection gets one reply. Bytes that arrive after that are read and dropped.
        if (*answered || !ParseRequest(*buffer, request)) return;
        *answered = true;
        const Reply reply = shared->Take(request);
        // A timer is used for the delay because a sleep would hold up every other connection on
        // this thread. If the client disconnects first, the socket is deleted and the reply is
        // never sent.
        QTimer::singleShot(reply.delayMs, socket, [socket, reply] { Send(socket, reply); });
    });
}

}  // namespace

// HTTP header names ignore case. The first match wins, and a missing header gives an empty value.
QByteArray FakeWebService::Request::Header(const QByteArray& name) const {
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) return header.second;
    return {};
}

FakeWebService::Reply FakeWebService::Reply::Ok(const QByteArray& body, const QByteArray& contentType) {
    return WithStatus(200, body, contentType);
}

FakeWebService::Reply FakeWebService::Reply::WithStatus(int status, const QByteArray& body,
                                                        const QByteArray& contentType) {
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers = {{"Content-Type", contentType}};
    return reply;
}

FakeWebService::Reply FakeWebService::Reply::Silent() {
    Reply reply;
    reply.behaviour = Behaviour::Silent;
    return reply;
}

FakeWebService::Reply FakeWebService::Reply::CloseWithoutReply() {
    Reply reply;
    reply.behaviour = Behaviour::CloseWithoutReply;
    return reply;
}

FakeWebService::Reply FakeWebService::Reply::CutInHead() {
    // Starts from Ok so that there is a status line and a Content-Type header to send before the
    // cut.
    Reply reply = Ok({});
    reply.behaviour = Behaviour::CutInHead;
    return reply;
}

FakeWebService::Reply FakeWebService::Reply::DropMidBody(const QByteArray& body, qsizetype sentBodyBytes) {
    Reply reply = Ok(body);
    reply.behaviour = Behaviour::DropMidBody;
    reply.sentBodyBytes = sentBodyBytes;
    return reply;
}

FakeWebService::Reply FakeWebService::Reply::DropMidChunked(const QByteArray& body, qsizetype sentBodyBytes) {
    Reply reply = DropMidBody(body, sentBodyBytes);
    reply.behaviour = Behaviour::DropMidChunked;
    reply.chunked = true;
    return reply;
}

FakeWebService::Reply FakeWebService::Reply::Chunked(const QByteArray& body) {
    Reply reply = Ok(body);
    reply.chunked = true;
    return reply;
}

FakeWebService::Reply FakeWebService::Reply::Trickled(const QByteArray& body, qsizetype slowBytes) {
    Reply reply = Ok(body);
    reply.behaviour = Behaviour::Trickle;
    reply.slowBytes = slowBytes;
    return reply;
}

FakeWebService::Reply FakeWebService::Reply::TrickledHead(const QByteArray& body, qsizetype slowBytes,
                                                          int intervalMs) {
    Reply reply = Ok(body);
    reply.behaviour = Behaviour::TrickleHead;
    reply.slowBytes = slowBytes;
    reply.slowIntervalMs = intervalMs;
    return reply;
}

// The address is put in subjectAltName because that is where TLS clients look for it. -nodes
// leaves the key unencrypted, so MakeServer can read it without a passphrase. An empty Certificate
// is returned if openssl does not start, fails or takes over 30 seconds; the constructor would
// turn that into a plain server, so a TLS test should check the result first.
FakeWebService::Certificate FakeWebService::Certificate::Make(const QString& folder) {
    const QString key = folder + QStringLiteral("/key.pem");
    const QString certificate = folder + QStringLiteral("/certificate.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0)
        return {};
    return {certificate, key};
}

FakeWebService::FakeWebService() : FakeWebService(Certificate{}) {}

FakeWebService::FakeWebService(const Certificate& certificate) : m_shared(std::make_shared<Shared>()) {
    m_thread.reset(QThread::create([this, certificate] { Serve(certificate); }));
    m_thread->start();
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    // The condition also covers a server that was ready before this wait began. After it the port
    // no longer changes, so Host() can read m_port without the lock.
    m_shared->changed.wait(lock, [this] { return m_shared->ready; });
    m_port = m_shared->port;
}

// quit() also ends the QEventLoop that Serve runs. The wait is needed because Serve uses this
// object, and because the server and its sockets must be destroyed on their own thread.
FakeWebService::~FakeWebService() {
    m_thread->quit();
    m_thread->wait();
}

namespace {

// A plain server, or one that completes each TLS handshake before it hands the connection on.
std::unique_ptr<QTcpServer> MakeServer(const FakeWebService::Certificate& certificate) {
    if (certificate.certificateFile.isEmpty()) return std::make_unique<QTcpServer>();
    QFile key(certificate.keyFile);
    QFile chain(certificate.certificateFile);
    auto server = std::make_unique<QSslServer>();
    if (!key.open(QIODevice::ReadOnly) || !chain.open(QIODevice::ReadOnly)) return server;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // QSsl::Rsa has to match the kind of key that Certificate::Make asks for.
    config.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
    config.setLocalCertificate(QSslCertificate(chain.readAll()));
    server->setSslConfiguration(config);
    return server;
}

}  // namespace

// Runs on m_thread. The server is created here and not in the constructor, so that it and its
// sockets belong to this thread and get their events from the loop below.
void FakeWebService::Serve(const Certificate& certificate) {
    const std::shared_ptr<Shared> shared = m_shared;
    const std::unique_ptr<QTcpServer> server = MakeServer(certificate);
    // Port 0 lets the system choose a free one, so several services can run side by side.
    server->listen(QHostAddress::LocalHost, 0);
    QTcpServer* listening = server.get();
    QObject::connect(listening, &QTcpServer::pendingConnectionAvailable, listening, [listening, shared] {
        while (QTcpSocket* socket = listening->nextPendingConnection()) Attach(socket, shared);
    });
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->port = server->serverPort();
        shared->ready = true;
    }
    shared->changed.notify_all();
    QEventLoop loop;
    loop.exec();
}

QString FakeWebService::Host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

// Affects requests still to come; a delayed reply that was already picked is a copy and stays as
// it was.
void FakeWebService::SetDefaultReply(const Reply& reply) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->defaultReply = reply;
}

void FakeWebService::QueueReply(const Reply& reply) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->queued.push_back(reply);
}

// Returns a copy, so the caller can go through it without the lock while more requests arrive.
QList<FakeWebService::Request> FakeWebService::Requests() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->requests;
}

// Counts every request since the service started, not just those after the call: with two already
// recorded, waiting for 2 returns at once. False means the time ran out.
bool FakeWebService::WaitForRequests(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    return m_shared->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [&] { return m_shared->requests.size() >= count; });
}

// Finds a port where a connection should be refused, by letting the system assign one and closing
// it again. Nothing reserves it afterwards, so it is best used right away.
quint16 FakeWebService::UnusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
