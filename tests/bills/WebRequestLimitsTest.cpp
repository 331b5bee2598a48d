// Every kind of web request the program makes, against every way a service can misbehave: each
// request ends as its own limits say, only a complete reply counts, and a failed request leaves
// the file it would have replaced as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "bills/CHttpTransfer.h"
#include "core/WebRequests.h"
#include "platform/TextFile.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/ScopedEnv.h"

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

// One row: what the service does, and per kind (in the order of kKinds) 'S' for success, 'F'
// for failure, '-' where the kind cannot meet that service.
struct Row {
    const char* name;
    std::function<Reply(const QByteArray& usable)> reply;  // none: no service answers
    const char* outcomes;
    // An https service whose certificate the client trusts (SSL_CERT_FILE names it), or one
    // whose certificate no one trusts.
    enum class Where { Service, TlsService, RefusedPort, UntrustedTls } where = Where::Service;
};

Reply Whole(const QByteArray& usable) { return Reply::Ok(usable); }

const Row kRows[] = {
    {"whole reply", Whole, "SSSSS"},
    {"whole reply over TLS", Whole, "-SSSS", Row::Where::TlsService},
    {"cut chunked body", [](const QByteArray& b) { return Reply::DropMidChunked(b, b.size() - 1); }, "FFFFF"},
    {"body shorter than its Content-Length",
     [](const QByteArray& b) { return Reply::DropMidBody(b, b.size() / 2); }, "FFFFF"},
    // No blank line, so no reply at all, though curl reads a 200 without a body.
    {"head cut after the status line", [](const QByteArray&) { return Reply::CutInHead(); }, "FFFFF"},
    {"head cut after the status line, over TLS", [](const QByteArray&) { return Reply::CutInHead(); },
     "-FFFF", Row::Where::TlsService},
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
    {"TLS with an untrusted certificate", Whole, "-FFFF", Row::Where::UntrustedTls},
};

TEST(WebRequestLimits, EachKindAgainstEachServiceBehaviour) {
    QTemporaryDir trustedFolder;
    QTemporaryDir untrustedFolder;
    const FakeWebService::Certificate trusted = FakeWebService::Certificate::Make(trustedFolder.path());
    const FakeWebService::Certificate untrusted = FakeWebService::Certificate::Make(untrustedFolder.path());
    ASSERT_FALSE(trusted.certificateFile.isEmpty() || untrusted.certificateFile.isEmpty())
        << "openssl makes the test certificates";
    const ScopedEnv trust("SSL_CERT_FILE", trusted.certificateFile.toUtf8());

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
            switch (row.where) {
                case Row::Where::Service:
                    cell.service = std::make_unique<FakeWebService>();
                    break;
                case Row::Where::TlsService:
                    cell.service = std::make_unique<FakeWebService>(trusted);
                    break;
                case Row::Where::UntrustedTls:
                    cell.service = std::make_unique<FakeWebService>(untrusted);
                    break;
                case Row::Where::RefusedPort:
                    break;
            }
            const QString scheme = row.where == Row::Where::Service || row.where == Row::Where::RefusedPort
                                       ? QStringLiteral("http")
                                       : QStringLiteral("https");
            QString host = QStringLiteral("127.0.0.1:%1").arg(FakeWebService::UnusedPort());
            if (cell.service) {
                cell.service->SetDefaultReply(row.reply(UsableBody(kind)));
                host = cell.service->Host();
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
        if (cell.row->where == Row::Where::Service || cell.row->where == Row::Where::TlsService) {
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
