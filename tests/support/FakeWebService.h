#pragma once

// A web service on 127.0.0.1 for network tests. It listens on a free port on a thread of its
// own, so the code under test may block while it waits for an answer. Every request is recorded
// (method, target, headers, body); each is answered with the next queued reply, or with the
// default reply when none is queued. A reply can be delayed, withheld, cut off or sent slowly.
// Given a certificate, the service speaks https.
//
//   FakeWebService service;
//   service.QueueReply(FakeWebService::Reply::Ok("<root/>"));
//   ... code under test posts to service.Host() ...
//   EXPECT_EQ(service.Requests().at(0).target, "/path?x=1");

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class QThread;

class FakeWebService {
public:
    using HeaderList = QList<QPair<QByteArray, QByteArray>>;

    struct Request {
        QByteArray method;   // "POST"
        QByteArray target;   // path with query, as on the request line
        QByteArray version;  // "HTTP/1.1"
        HeaderList headers;  // in arrival order
        QByteArray body;
        // The first header of that name (case-insensitive); empty when absent.
        QByteArray Header(const QByteArray& name) const;
    };

    enum class Behaviour {
        Answer,             // status line, headers and the whole body
        Silent,             // read the request, never answer, keep the connection open
        CloseWithoutReply,  // close the connection as soon as the request is in
        CutInHead,          // status line and headers, then close before the blank line
        DropMidBody,        // announce the whole body, send `sentBodyBytes` of it, close
        DropMidChunked,     // send the body chunked, stop after `sentBodyBytes` of it, close
        Trickle,            // the whole reply, its last `slowBytes` one per `slowIntervalMs`
        TrickleHead,        // the whole reply, the last `slowBytes` of its head one per `slowIntervalMs`
    };

    struct Reply {
        int status = 200;
        HeaderList headers;  // Content-Length and "Connection: close" are added
        QByteArray body;
        int delayMs = 0;  // before anything is sent
        Behaviour behaviour = Behaviour::Answer;
        qsizetype sentBodyBytes = 0;
        qsizetype slowBytes = 0;
        int slowIntervalMs = 1000;

        static Reply Ok(const QByteArray& body, const QByteArray& contentType = "text/xml; charset=utf-8");
        static Reply WithStatus(int status, const QByteArray& body = {},
                                const QByteArray& contentType = "text/html; charset=utf-8");
        static Reply Silent();
        static Reply CloseWithoutReply();
        // "HTTP/1.1 200 OK" and its Content-Type line, then the connection closes: no blank
        // line, no length, no body.
        static Reply CutInHead();
        static Reply DropMidBody(const QByteArray& body, qsizetype sentBodyBytes);
        // A chunked reply cut off after `sentBodyBytes` of the body, without its last chunk.
        static Reply DropMidChunked(const QByteArray& body, qsizetype sentBodyBytes);
        // The whole body sent chunked, with its last chunk.
        static Reply Chunked(const QByteArray& body);
        // The whole reply, its last `slowBytes` body bytes one per second (a slow, live service).
        static Reply Trickled(const QByteArray& body, qsizetype slowBytes);
        // The whole reply, the last `slowBytes` bytes of its head (status line and headers up to
        // the blank line) one per `intervalMs`, then the body at once.
        static Reply TrickledHead(const QByteArray& body, qsizetype slowBytes, int intervalMs);
        bool chunked = false;
        Reply& Delayed(int ms) {
            delayMs = ms;
            return *this;
        }
    };

    // A self-signed certificate for 127.0.0.1 and its key, made with openssl in `folder`; both
    // paths are empty when openssl could not make them. A client trusts the service when
    // SSL_CERT_FILE names `certificateFile`.
    struct Certificate {
        QString certificateFile;
        QString keyFile;
        static Certificate Make(const QString& folder);
    };

    // State shared with the service thread (internal).
    struct Shared;

    FakeWebService();
    // An https service with that certificate.
    explicit FakeWebService(const Certificate& certificate);
    ~FakeWebService();
    FakeWebService(const FakeWebService&) = delete;
    FakeWebService& operator=(const FakeWebService&) = delete;

    quint16 Port() const { return m_port; }
    // "127.0.0.1:<port>", the form of a host setting.
    QString Host() const;

    void SetDefaultReply(const Reply& reply);
    void QueueReply(const Reply& reply);

    QList<Request> Requests() const;
    // Waits until at least `count` requests are in; false on time-out.
    bool WaitForRequests(int count, int timeoutMs) const;

    // A port on 127.0.0.1 where nothing listens, so a connection there is refused.
    static quint16 UnusedPort();

private:
    void Serve(const Certificate& certificate);

    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QThread> m_thread;
    quint16 m_port = 0;
};
