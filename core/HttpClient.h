#pragma once

// Blocking HTTP exchanges for the program's web requests. Each exchange runs on a network
// thread of its own with its own network access manager and event loop; the calling thread
// waits for it without running events, so no nested event loop ever runs on the user-interface
// thread. Every exchange is bounded by a connect time-out, a time-out that follows progress (no
// byte for that long ends it) and a total time-out as a ceiling. Only a complete reply counts:
// a body cut off before its announced length or its last chunk is a failure.
// HTTP/1.1 with "Connection: close", over TLS for https (the peer is verified). Redirects are
// not followed and no proxy is used.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

struct HttpTimeouts {
    int connectMs = 5000;  // until the request has been sent
    int totalMs = 10000;   // for the whole exchange (downloads may allow longer)
    int idleMs = 5000;     // without a byte sent or received, once connected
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

// "scheme://hostAndPort" followed by the path with its query, exactly as given; an invalid URL
// when the host is empty.
QUrl MakeHttpUrl(const QString& scheme, const QString& hostAndPort, const QString& pathAndQuery);
