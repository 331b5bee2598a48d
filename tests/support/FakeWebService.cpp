#include "tests/support/FakeWebService.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>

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
        Reply reply = defaultReply;
        if (!queued.empty()) {
            reply = queued.front();
            queued.pop_front();
        }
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
    return "Status";
}

// Parses a whole request from the start of `buffer`; false while it is incomplete.
bool ParseRequest(const QByteArray& buffer, Request& request) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.version = requestLine.value(2);
    request.headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0) continue;
        request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    const qsizetype length = request.Header("Content-Length").toLongLong();
    const qsizetype bodyStart = headEnd + 4;
    if (buffer.size() - bodyStart < length) return false;
    request.body = buffer.mid(bodyStart, length);
    return true;
}

// One byte a second, then the connection closes.
void SendSlowly(QTcpSocket* socket, const QByteArray& rest) {
    if (rest.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    QTimer::singleShot(1000, socket, [socket, rest] {
        socket->write(rest.left(1));
        socket->flush();
        SendSlowly(socket, rest.mid(1));
    });
}

void Send(QTcpSocket* socket, const Reply& reply) {
    switch (reply.behaviour) {
        case Behaviour::Silent:
            return;
        case Behaviour::CloseWithoutReply:
            socket->disconnectFromHost();
            return;
        case Behaviour::Answer:
        case Behaviour::DropMidBody:
        case Behaviour::DropMidChunked:
        case Behaviour::Trickle:
            break;
    }
    const bool trickle = reply.behaviour == Behaviour::Trickle;
    const bool cut = reply.behaviour != Behaviour::Answer && !trickle;
    const QByteArray sent = cut ? reply.body.left(reply.sentBodyBytes) : reply.body;
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + ReasonPhrase(reply.status) + "\r\n";
    for (const auto& header : reply.headers) head += header.first + ": " + header.second + "\r\n";
    if (reply.chunked) {
        head += "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        socket->write(head);
        // Chunks of at most 16 bytes, so a cut can fall anywhere among them; a body over 1 MB
        // goes in 64 kB chunks to keep large replies cheap. A cut reply ends inside or after a
        // chunk, never with the last.
        const qsizetype chunkSize = reply.body.size() > 1024 * 1024 ? 64 * 1024 : 16;
        for (qsizetype at = 0; at < reply.body.size(); at += chunkSize) {
            const QByteArray chunk = reply.body.mid(at, chunkSize);
            const QByteArray part = sent.mid(at, chunkSize);
            if (part.isEmpty()) break;
            socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + part);
            if (part.size() < chunk.size()) break;
            socket->write("\r\n");
        }
        if (!cut) socket->write("0\r\n\r\n");
    } else {
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head);
        if (trickle) {
            const qsizetype fast = std::max<qsizetype>(0, sent.size() - reply.sentBodyBytes);
            socket->write(sent.left(fast));
            socket->flush();
            SendSlowly(socket, sent.mid(fast));
            return;
        }
        socket->write(sent);
    }
    socket->flush();
    socket->disconnectFromHost();
}

void Attach(QTcpSocket* socket, const std::shared_ptr<FakeWebService::Shared>& shared) {
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, answered, shared] {
        *buffer += socket->readAll();
        Request request;
        if (*answered || !ParseRequest(*buffer, request)) return;
        *answered = true;
        const Reply reply = shared->Take(request);
        QTimer::singleShot(reply.delayMs, socket, [socket, reply] { Send(socket, reply); });
    });
}

}  // namespace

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
    reply.sentBodyBytes = slowBytes;
    return reply;
}

FakeWebService::FakeWebService() : m_shared(std::make_shared<Shared>()) {
    m_thread.reset(QThread::create([this] { Serve(); }));
    m_thread->start();
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->changed.wait(lock, [this] { return m_shared->ready; });
    m_port = m_shared->port;
}

FakeWebService::~FakeWebService() {
    m_thread->quit();
    m_thread->wait();
}

void FakeWebService::Serve() {
    const std::shared_ptr<Shared> shared = m_shared;
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, shared] {
        while (QTcpSocket* socket = server.nextPendingConnection()) Attach(socket, shared);
    });
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->port = server.serverPort();
        shared->ready = true;
    }
    shared->changed.notify_all();
    QEventLoop loop;
    loop.exec();
}

QString FakeWebService::Host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

void FakeWebService::SetDefaultReply(const Reply& reply) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->defaultReply = reply;
}

void FakeWebService::QueueReply(const Reply& reply) {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->queued.push_back(reply);
}

QList<FakeWebService::Request> FakeWebService::Requests() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->requests;
}

bool FakeWebService::WaitForRequests(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    return m_shared->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [&] { return m_shared->requests.size() >= count; });
}

quint16 FakeWebService::UnusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
