// Every kind of web request the program makes, against every way a service can misbehave: each
// request ends as its own limits say, only a complete reply counts, and a failed request leaves
// the file it would have replaced as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "bills/CHttpTransfer.h"
#include "core/WebRequests.h"
#include "platform/TextFile.h"
#include "tests/support/FakeWebService.h"

namespace {

using Reply = FakeWebService::Reply;

// The columns of the outcome table, in this order.
enum class Kind { FormPostToFile, TextPost, NetworkCheck, Upload, DownloadToFile };
constexpr Kind kKinds[] = {Kind::FormPostToFile, Kind::TextPost, Kind::NetworkCheck, Kind::Upload,
                           Kind::DownloadToFile};
const char* const kKindNames[] = {"form post to file", "text post", "network check", "upload",
                                  "download to file"};

// How long each kind waits for a reply once its request is out: 5 s, but the conversion
// service's upload and download may take up to their 30 s total.
constexpr int kReplyWaitMs[] = {5000, 5000, 5000, 30000, 30000};

const QByteArray kOldFile = "\xEF\xBB\xBFold file\r\n";

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A reply body each kind takes as usable.
QByteArray UsableBody(Kind kind) {
    switch (kind) {
        case Kind::FormPostToFile:
            return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                   "<root>\r\n  <project name=\"a\" kind=\"b\">\r\n  </project>\r\n</root>";
        case Kind::DownloadToFile:
            return QByteArray("PK\x03\x04", 4) + QByteArray(200, 'w');
        case Kind::TextPost:
        case Kind::NetworkCheck:
        case Kind::Upload:
            break;
    }
    return "http://127.0.0.1/converted.xlsx";
}

struct Outcome {
    bool succeeded = false;
    qint64 elapsedMs = 0;
    bool fileIntact = true;  // the kinds that write a file left it as it was
};

// Runs one request of `kind` against `scheme://host`, in a folder of its own.
Outcome RunRequest(Kind kind, const QString& scheme, const QString& host) {
    QTemporaryDir dir;
    const QString target = dir.filePath("target.dat");
    const QString upload = dir.filePath("outputtemp.zov");
    WriteFileAtomically(target, kOldFile);
    WriteFileAtomically(upload, "<zov/>");
    const QString base = scheme + "://" + host;
    QElapsedTimer clock;
    clock.start();
    Outcome outcome;
    CHttpTransfer transfer;
    QString reply;
    switch (kind) {
        case Kind::FormPostToFile:
            outcome.succeeded = PostForTemplateFile(host, "/t", "a=1", target);
            break;
        case Kind::TextPost:
            outcome.succeeded = WinHttpPostText(base, "/t", "a=1", reply);
            break;
        case Kind::NetworkCheck:
            outcome.succeeded = CHttpTransfer::CheckNetwork(base + "/check");
            break;
        case Kind::Upload:
            outcome.succeeded = transfer.Upload(QUrl(base + "/up"), upload, reply);
            break;
        case Kind::DownloadToFile:
            outcome.succeeded = transfer.Download(QUrl(base + "/file.xlsx"), target);
            break;
    }
    outcome.elapsedMs = clock.elapsed();
    if (!outcome.succeeded)
        outcome.fileIntact =
            ReadFileBytes(target) == kOldFile &&
            QDir(dir.path()).entryList(QDir::Files) == QStringList({"outputtemp.zov", "target.dat"});
    return outcome;
}

// A TLS service on 127.0.0.1 whose certificate (made with openssl for this run) no one trusts.
// Its reply is usable by every kind that can go over https.
class UntrustedTlsService {
public:
    explicit UntrustedTlsService(const QString& folder) {
        const QString key = folder + "/key.pem";
        const QString cert = folder + "/cert.pem";
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                                  "-out", cert});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) return;
        QFile keyFile(key);
        QFile certFile(cert);
        if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly)) return;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        config.setLocalCertificate(QSslCertificate(certFile.readAll()));
        m_thread.reset(QThread::create([this, config] {
            QSslServer server;
            server.setSslConfiguration(config);
            server.listen(QHostAddress::LocalHost, 0);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_port = server.serverPort();
                m_ready = true;
            }
            m_started.notify_all();
            // Once the handshake is through it answers like a working service, so only the
            // certificate check can make a request fail.
            QObject::connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&server] {
                while (QTcpSocket* socket = server.nextPendingConnection()) {
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                        socket->readAll();
                        const QByteArray body = UsableBody(Kind::DownloadToFile);
                        socket->write(
                            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body);
                        socket->disconnectFromHost();
                    });
                }
            });
            QEventLoop loop;
            loop.exec();
        }));
        m_thread->start();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_started.wait(lock, [this] { return m_ready; });
    }
    ~UntrustedTlsService() {
        if (!m_thread) return;
        m_thread->quit();
        m_thread->wait();
    }
    // Empty when the service could not start.
    QString Host() const { return m_port ? QStringLiteral("127.0.0.1:%1").arg(m_port) : QString(); }

private:
    std::unique_ptr<QThread> m_thread;
    std::mutex m_mutex;
    std::condition_variable m_started;
    bool m_ready = false;
    quint16 m_port = 0;
};

// One row: what the service does, and per kind (in the order of kKinds) 'S' for success, 'F'
// for failure, '-' where the kind cannot meet that service.
struct Row {
    const char* name;
    std::function<Reply(const QByteArray& usable)> reply;  // none: no service answers
    const char* outcomes;
    enum class Where { Service, RefusedPort, UntrustedTls } where = Where::Service;
};

const Row kRows[] = {
    {"whole reply", [](const QByteArray& b) { return Reply::Ok(b); }, "SSSSS"},
    {"cut chunked body", [](const QByteArray& b) { return Reply::DropMidChunked(b, b.size() - 1); }, "FFFFF"},
    {"body shorter than its Content-Length",
     [](const QByteArray& b) { return Reply::DropMidBody(b, b.size() / 2); }, "FFFFF"},
    {"silent after accepting the request", [](const QByteArray&) { return Reply::Silent(); }, "FFFFF"},
    // Six slow bytes take longer than the 5 s idle limit, yet each comes within it: only the
    // 5 s network check runs out of time.
    {"last 6 bytes at 1 byte per second",
     [](const QByteArray& b) { return Reply::Trickled(b + QByteArray(6, ' '), 6); }, "SSFSS"},
    {"reply after 8 s", [](const QByteArray& b) { return Reply::Ok(b).Delayed(8000); }, "FFFSS"},
    {"redirect",
     [](const QByteArray& b) {
         Reply moved = Reply::WithStatus(302, b);
         moved.headers.append(qMakePair(QByteArray("Location"), QByteArray("/t")));
         return moved;
     },
     "FFFFF"},
    {"refused connection", nullptr, "FFFFF", Row::Where::RefusedPort},
    {"TLS with an untrusted certificate", nullptr, "-FFFF", Row::Where::UntrustedTls},
};

TEST(WebRequestLimits, EachKindAgainstEachServiceBehaviour) {
    QTemporaryDir certFolder;
    ASSERT_FALSE(QStandardPaths::findExecutable("openssl").isEmpty()) << "openssl makes the test certificate";
    UntrustedTlsService tls(certFolder.path());
    ASSERT_FALSE(tls.Host().isEmpty());

    struct Cell {
        const Row* row;
        Kind kind;
        std::unique_ptr<FakeWebService> service;
        std::future<Outcome> outcome;
    };
    std::vector<Cell> cells;
    for (const Row& row : kRows) {
        for (Kind kind : kKinds) {
            if (row.outcomes[int(kind)] == '-') continue;
            Cell cell{&row, kind, nullptr, {}};
            QString scheme = "http";
            QString host;
            switch (row.where) {
                case Row::Where::Service:
                    cell.service = std::make_unique<FakeWebService>();
                    cell.service->SetDefaultReply(row.reply(UsableBody(kind)));
                    host = cell.service->Host();
                    break;
                case Row::Where::RefusedPort:
                    host = QStringLiteral("127.0.0.1:%1").arg(FakeWebService::UnusedPort());
                    break;
                case Row::Where::UntrustedTls:
                    scheme = "https";
                    host = tls.Host();
                    break;
            }
            cell.outcome = std::async(std::launch::async, RunRequest, kind, scheme, host);
            cells.push_back(std::move(cell));
        }
    }
    for (Cell& cell : cells) {
        const Outcome outcome = cell.outcome.get();
        SCOPED_TRACE(std::string(cell.row->name) + " / " + kKindNames[int(cell.kind)]);
        const bool expected = cell.row->outcomes[int(cell.kind)] == 'S';
        EXPECT_EQ(outcome.succeeded, expected);
        EXPECT_TRUE(outcome.fileIntact);
        if (cell.service) {
            EXPECT_EQ(cell.service->Requests().size(), 1);  // a redirect is not followed
        } else {
            EXPECT_LT(outcome.elapsedMs, 2000);
        }
        if (std::string(cell.row->name) == "silent after accepting the request") {
            EXPECT_GE(outcome.elapsedMs, kReplyWaitMs[int(cell.kind)] - 300);
            EXPECT_LT(outcome.elapsedMs, kReplyWaitMs[int(cell.kind)] + 2500);
        }
    }
}

// A reply over the size cap is refused, whether its length is announced or it just keeps
// coming, and nothing of it reaches the file. One request at a time: each service holds 70 MB.
TEST(WebRequestLimits, SeventyMegabyteRepliesFailForEveryKind) {
    const qsizetype size = 70 * 1024 * 1024;
    for (const bool chunked : {false, true}) {
        for (Kind kind : kKinds) {
            SCOPED_TRACE(std::string(kKindNames[int(kind)]) + (chunked ? ", chunked" : ", announced"));
            QByteArray body = UsableBody(kind);
            body.append(QByteArray(size - body.size(), ' '));
            FakeWebService service;
            service.SetDefaultReply(chunked ? Reply::Chunked(body) : Reply::Ok(body));
            const Outcome outcome = RunRequest(kind, "http", service.Host());
            EXPECT_FALSE(outcome.succeeded);
            EXPECT_TRUE(outcome.fileIntact);
        }
    }
}

}  // namespace
