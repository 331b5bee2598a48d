#include "core/HttpClient.h"

#include <curl/curl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_connectMs{HttpTimeouts{}.connectMs};
std::atomic<int> g_totalMs{HttpTimeouts{}.totalMs};
std::atomic<int> g_idleMs{HttpTimeouts{}.idleMs};
std::atomic<int> g_replyMs{HttpTimeouts{}.replyMs};

// Raised by each cancel; an exchange started under an older value ends.
std::atomic<quint64> g_cancelGeneration{0};

// How often the exchange loop looks at its limits and the cancel, at the latest.
constexpr int kPollMs = 25;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsLoopback(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

struct CurlEasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlMultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What the callbacks of one exchange share with its loop.
struct Exchange {
    HttpReply* reply = nullptr;
    qint64 maxBytes = 0;
    qint64 received = 0;  // header and body bytes of the reply, as curl hands them over
    bool tooLarge = false;
    // Whether the reply's head has ended with its blank line. curl takes a connection closed
    // after the status line for a whole reply without a body; only the blank line tells.
    bool headEnded = false;
    // The connections' sockets while they are open: their byte counts show a reply arriving
    // before curl hands anything over (it keeps a header line until its line end has come).
    std::vector<curl_socket_t> sockets;
};

size_t OnBody(char* data, size_t size, size_t count, void* context) {
    auto* exchange = static_cast<Exchange*>(context);
    const size_t n = size * count;
    exchange->received += static_cast<qint64>(n);
    if (exchange->reply->body.size() + static_cast<qint64>(n) > exchange->maxBytes) {
        exchange->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    exchange->reply->body.append(data, static_cast<qsizetype>(n));
    return n;
}

// Called once per header line, status lines included (a proxy's answer to CONNECT and any
// interim 1xx reply come with heads of their own).
size_t OnHeader(char* data, size_t size, size_t count, void* context) {
    auto* exchange = static_cast<Exchange*>(context);
    const size_t n = size * count;
    exchange->received += static_cast<qint64>(n);
    const QByteArrayView line(data, static_cast<qsizetype>(n));
    if (line.startsWith("HTTP/"))
        exchange->headEnded = false;
    else if (line == "\r\n" || line == "\n")
        exchange->headEnded = true;
    return n;
}

int OnSocketOpened(void* context, curl_socket_t socket, curlsocktype) {
    static_cast<Exchange*>(context)->sockets.push_back(socket);
    return CURL_SOCKOPT_OK;
}

int OnSocketClosing(void* context, curl_socket_t socket) {
    auto& sockets = static_cast<Exchange*>(context)->sockets;
    sockets.erase(std::remove(sockets.begin(), sockets.end(), socket), sockets.end());
    return ::close(socket);
}

// Bytes that have come in on the exchange's open connections (TLS records included).
qint64 SocketBytesIn(const Exchange& exchange) {
    qint64 total = 0;
    for (const curl_socket_t socket : exchange.sockets) {
        tcp_info info{};
        socklen_t length = sizeof info;
        if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
            length >= offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
            total += static_cast<qint64>(info.tcpi_bytes_received);
    }
    return total;
}

// After the Host line: the request headers as given, the body's length and "Connection: close",
// in that order. Headers curl would add on its own (Accept, Expect, a form Content-Type) are
// switched off, so the bytes sent are the request's own.
curl_slist* RequestHeaders(const HttpRequest& request) {
    QList<QByteArray> lines;
    bool hasContentType = false;
    for (const auto& header : request.headers) {
        lines.append(header.first + ": " + header.second);
        hasContentType |= header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    if (!request.body.isEmpty() || request.method == "POST" || request.method == "PUT")
        lines.append("Content-Length: " + QByteArray::number(request.body.size()));
    lines.append("Connection: close");
    lines.append("Accept:");
    lines.append("Expect:");
    if (!hasContentType) lines.append("Content-Type:");
    curl_slist* list = nullptr;
    for (const QByteArray& line : lines) list = curl_slist_append(list, line.constData());
    return list;
}

void SetUp(CURL* easy, const HttpRequest& request, const QByteArray& url, curl_slist* headers,
           Exchange& exchange) {
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);  // the path goes out exactly as given
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (IsLoopback(request.url)) curl_easy_setopt(easy, CURLOPT_PROXY, "");  // no proxy reaches it
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max(1, request.timeouts.connectMs)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1, request.timeouts.totalMs)));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, OnSocketOpened);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, OnSocketClosing);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &exchange);
    // Certificates named the way OpenSSL's own tools take them replace the system's store.
    const QByteArray certificateFile = qgetenv("SSL_CERT_FILE");
    const QByteArray certificateFolder = qgetenv("SSL_CERT_DIR");
    if (!certificateFile.isEmpty()) curl_easy_setopt(easy, CURLOPT_CAINFO, certificateFile.constData());
    if (!certificateFolder.isEmpty()) curl_easy_setopt(easy, CURLOPT_CAPATH, certificateFolder.constData());
    if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (request.method != "GET") {
        if (request.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.constData());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.constData());
    }
}

// Watches the exchange between calls into curl: the idle limit while bytes move, the reply
// limit while the whole request waits for its answer, and the cancel. Connect and total limits
// are curl's own.
class Watch {
public:
    Watch(const HttpRequest& request, quint64 generation)
        : m_timeouts(request.timeouts), m_bodySize(request.body.size()), m_generation(generation) {
        m_sinceActivity.start();
    }

    // False when the exchange must end now; `timedOut` tells whether a limit ended it.
    bool Continue(CURL* easy, const Exchange& exchange, bool& timedOut) {
        if (g_cancelGeneration.load() != m_generation) return false;
        curl_off_t sent = 0;
        curl_off_t connectedAt = 0;
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &connectedAt);
        const bool connected = connectedAt > 0;
        const qint64 bytesIn = SocketBytesIn(exchange);
        if (connected != m_connected || sent != m_sent || exchange.received != m_received ||
            bytesIn != m_bytesIn) {
            m_connected = connected;
            m_sent = sent;
            m_received = exchange.received;
            m_bytesIn = bytesIn;
            m_sinceActivity.restart();
        }
        if (!m_connected) return true;
        // The reply has begun once curl hands over its status line; bytes before that may be
        // the TLS session's own.
        const bool waitingForReply = m_received == 0 && m_sent >= m_bodySize;
        const int limit = waitingForReply && m_timeouts.replyMs > 0 ? m_timeouts.replyMs : m_timeouts.idleMs;
        if (m_sinceActivity.elapsed() < limit) return true;
        timedOut = true;
        return false;
    }

private:
    const HttpTimeouts m_timeouts;
    const qint64 m_bodySize;
    const quint64 m_generation;
    QElapsedTimer m_sinceActivity;
    bool m_connected = false;
    curl_off_t m_sent = 0;
    qint64 m_received = 0;
    qint64 m_bytesIn = 0;
};

QString ErrorText(CURLcode code, const Exchange& exchange) {
    if (exchange.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return QStringLiteral("reply too large");
    if (code == CURLE_GOT_NOTHING) return QStringLiteral("connection closed without a reply");
    if (code == CURLE_PARTIAL_FILE) return QStringLiteral("connection closed before the reply was complete");
    return QString::fromUtf8(curl_easy_strerror(code));
}

// Runs on the exchange's own thread: one easy handle driven by a multi handle, so the loop can
// look at its limits and the cancel between short waits.
void RunExchange(const HttpRequest& request, quint64 generation, HttpReply& result) {
    Exchange exchange;
    exchange.reply = &result;
    exchange.maxBytes = request.maxReplyBytes;
    // Declared so that the handle goes first and the header list it points to last.
    const std::unique_ptr<curl_slist, CurlListDeleter> headers(RequestHeaders(request));
    const std::unique_ptr<CURLM, CurlMultiDeleter> multi(curl_multi_init());
    const std::unique_ptr<CURL, CurlEasyDeleter> easy(curl_easy_init());
    if (!easy || !multi) {
        result.error = QStringLiteral("no network library");
        return;
    }
    const QByteArray url = request.url.toEncoded(QUrl::RemoveFragment);
    SetUp(easy.get(), request, url, headers.get(), exchange);
    curl_multi_add_handle(multi.get(), easy.get());

    Watch watch(request, generation);
    bool stopped = false;
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
        if (running == 0) break;
        if (!watch.Continue(easy.get(), exchange, result.timedOut)) {
            stopped = true;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
    }
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    if (!stopped) {
        int left = 0;
        const CURLMsg* message = curl_multi_info_read(multi.get(), &left);
        code = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_RECV_ERROR;
    }
    long status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi.get(), easy.get());
    result.status = static_cast<int>(status);
    if (code == CURLE_OPERATION_TIMEDOUT) result.timedOut = true;
    if (result.timedOut)
        result.error = QStringLiteral("timed out");
    else if (stopped)
        result.error = QStringLiteral("cancelled");
    else if (code != CURLE_OK)
        result.error = ErrorText(code, exchange);
    else if (!exchange.headEnded)
        result.error = QStringLiteral("connection closed before the reply's head was complete");
}

}  // namespace

HttpTimeouts DefaultHttpTimeouts() {
    return {g_connectMs.load(), g_totalMs.load(), g_idleMs.load(), g_replyMs.load()};
}

void SetDefaultHttpTimeouts(const HttpTimeouts& timeouts) {
    g_connectMs = timeouts.connectMs;
    g_totalMs = timeouts.totalMs;
    g_idleMs = timeouts.idleMs;
    g_replyMs = timeouts.replyMs;
}

HttpReply SendHttpRequest(const HttpRequest& request) {
    HttpReply result;
    if (!request.url.isValid() || request.url.host().isEmpty()) {
        result.error = QStringLiteral("no host");
        return result;
    }
    InitCurlOnce();
    const quint64 generation = g_cancelGeneration.load();
    std::thread exchange([&] { RunExchange(request, generation, result); });
    exchange.join();
    return result;
}

void CancelRunningHttpRequests() { ++g_cancelGeneration; }

QUrl MakeHttpUrl(const QString& scheme, const QString& hostAndPort, const QString& pathAndQuery) {
    if (hostAndPort.trimmed().isEmpty()) return {};
    QString path = pathAndQuery;
    if (!path.startsWith(u'/')) path.prepend(u'/');
    return QUrl(scheme + QStringLiteral("://") + hostAndPort.trimmed() + path, QUrl::TolerantMode);
}
