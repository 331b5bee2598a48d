#pragma once

// Blocking HTTP exchanges for the program's web requests, spoken through libcurl. Each exchange
// runs on a thread of its own while the calling thread waits for it without running events, so
// no nested event loop ever runs on the user-interface thread.
//
// Limits of an exchange: connecting (TLS handshake included) may take `connectMs`; while the
// request goes out or the reply comes in, `idleMs` without a byte on the connection ends it (a
// byte counts when it arrives, not when a whole header line or body piece is in); from the
// moment the request has gone out whole until the reply's status line, `replyMs` holds instead
// (0: the idle limit); `totalMs` is the ceiling of it all. Only a complete reply counts: a head
// cut off before the blank line that ends it, a body cut off before its announced length or its
// last chunk, or a reply longer than `maxReplyBytes`, is a failure.
// HTTP/1.1 with "Connection: close"; https peers are verified against the system's
// certificates (or those that SSL_CERT_FILE and SSL_CERT_DIR name, as OpenSSL's tools take
// them); redirects are not followed; the proxy is the environment's (http_proxy, https_proxy,
// no_proxy), never for a loopback host.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

struct HttpTimeouts {
    int connectMs = 5000;  // until the connection (and its TLS session) is up
    int totalMs = 10000;   // for the whole exchange (downloads may allow longer)
    int idleMs = 5000;     // without a byte sent or received while a transfer is under way
    int replyMs = 0;       // from the request sent whole to the reply's first byte; 0: idleMs
};

// Time-outs that new requests start with (tests shorten them).
HttpTimeouts DefaultHttpTimeouts();
void SetDefaultHttpTimeouts(const HttpTimeouts& timeouts);

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    HttpTimeouts timeouts = DefaultHttpTimeouts();
    qint64 maxReplyBytes = 64 * 1024 * 1024;  // a longer reply is abandoned
};

struct HttpReply {
    int status = 0;   // HTTP status code; 0 when no status line arrived
    QByteArray body;  // as far as it arrived
    QString error;    // why the exchange did not complete; empty when it did
    bool timedOut = false;

    // A complete exchange with a 2xx status.
    bool Succeeded() const { return error.isEmpty() && status >= 200 && status < 300; }
};

// Sends the request and waits for the whole reply. Never throws.
HttpReply SendHttpRequest(const HttpRequest& request);

// Ends every exchange under way at once (each fails); exchanges started later are not affected.
// The program's close calls it so that no request outlives the bound of the way out.
void CancelRunningHttpRequests();

// "scheme://hostAndPort" followed by the path with its query, exactly as given; an invalid URL
// when the host is empty.
QUrl MakeHttpUrl(const QString& scheme, const QString& hostAndPort, const QString& pathAndQuery);
