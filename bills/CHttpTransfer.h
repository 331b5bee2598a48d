#pragma once

// The web transfers of the bill-list page: the network check, the multipart upload of the
// export file to the conversion service, and the download of the converted workbook. Every
// request goes through core/HttpClient with a connect and a total time-out, and only a complete
// reply with a 2xx status counts. Called on the user-interface thread, a request runs on a worker
// while the window keeps taking its events (core/ResponsiveRequest); the notices and the file
// written from its answer stay on the calling thread. A download replaces the target only when a
// whole workbook has arrived; otherwise the old file stays as it was.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

#include "core/HttpClient.h"

class CHttpTransfer {
public:
    static constexpr char kBoundary[] = "---------------------------7b4a6d158c9";
    static constexpr qint64 kMaxDownloadBytes = 64 * 1024 * 1024;
    static constexpr qsizetype kMaxReplyAddressBytes = 2048;
    static constexpr HttpTimeouts kCheckTimeouts{5000, 5000};
    // A conversion service may think for a while before it answers the whole upload.
    static constexpr HttpTimeouts kTransferTimeouts{5000, 30000, 5000, 30000};

    // Whether the page at `url` (http or https) answers with a 2xx status. Empty or unusable:
    // false, with no request made.
    static bool CheckNetwork(const QString& url);

    // Posts the file at `localPath` as a multipart form to `url`; `reply` receives the response
    // body as text. False, with `reply` empty, when the file cannot be read (the user is told),
    // a stop was requested before connecting (CAppData::m_exportState), or the exchange failed or
    // did not end in a 2xx status.
    bool Upload(const QUrl& url, const QString& localPath, QString& reply);
    // Fetches `url` into `localPath`. True when a complete workbook arrived and replaced the file.
    bool Download(const QUrl& url, const QString& localPath);

    // "Content-Type: multipart/form-data; boundary=<boundary>" and CRLF.
    static QByteArray BuildContentTypeHeader(const QByteArray& boundary);
    // The lines before the file's bytes, each ending in CRLF.
    static QByteArray BuildFilePartHeader(const QByteArray& boundary, const QString& uploadName);
    // From the CRLF after the file's bytes to the end of the body.
    static QByteArray BuildTrailer(const QByteArray& boundary);
    // "qzt" followed by the local file's extension with its dot.
    static QString UploadName(const QString& localPath);

    // The upload path for `account`: the conversion page with the account, `number` and ".zov".
    static QString UploadPath(const QString& account, int number);
    // The download address in the upload's reply: an http or https address on the host of
    // `dataHost` (any port), or a path taken on `dataHost`. Anything else, an empty reply or one
    // over 2 kB gives nothing.
    static std::optional<QUrl> DownloadUrlFromReply(const QString& reply, const QString& dataHost);
    // Whether a download's reply is a usable workbook: complete, 2xx, at most 64 MB, and starting
    // with the signature of a zip package or of the older compound file.
    static bool IsAcceptedDownload(const HttpReply& reply);

    // Time-outs of upload and download (tests shorten them).
    HttpTimeouts m_timeouts = kTransferTimeouts;
};

// The web conversion of the detailed bill: writes `exportText` as outputtemp.zov into the data
// folder (created when missing), uploads it to the conversion service on the DataHost setting
// and downloads the converted workbook into `target`. True when the workbook was written there.
// Nothing is sent when the file cannot be written or DataHost is empty.
bool ExportForConversion(CHttpTransfer& transfer, const QString& exportText, const QString& account,
                         const QString& target);
