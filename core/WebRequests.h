#pragma once

// The form post used for reports to the web service, URL splitting and the text conversions
// of replies.
//
// On this system the "ANSI code page" of the original design is UTF-8: text goes out and comes
// in as UTF-8, so the conversions below only decode, and repair invalid sequences.

#include <QByteArray>
#include <QString>

#include "core/HttpClient.h"

// URL schemes as numbered by the parsed URL.
constexpr int kUrlSchemeHttp = 1;
constexpr int kUrlSchemeHttps = 2;

struct ParsedHttpUrl {
    int scheme = 0;  // kUrlSchemeHttp or kUrlSchemeHttps; 0 when the URL could not be split
    QString host;    // at most 255 characters
    int port = 0;    // the URL's port, else 80 for http and 443 for https
    QString path;    // at most 255 characters
    QString query;   // the "?" part with its "?", at most 255 characters
};

// Splits an http or https URL; scheme 0 for anything else or a part that is too long.
ParsedHttpUrl ParseHttpUrl(const QString& url);

// Form-encoded POST of `body` to `path` (query included, sent as given) on the scheme, host and
// port of `baseAddress` ("https://" followed by a host, which may carry a port). True when the
// reply arrived complete with a 2xx status; `reply` then holds its text, else it is empty. The
// request runs within `timeouts`; a caller with a tighter bound (the report at exit) gives its own
// rather than changing the defaults that every other request starts with.
bool WinHttpPostText(const QString& baseAddress, const QString& path, const QByteArray& body, QString& reply,
                     const HttpTimeouts& timeouts = DefaultHttpTimeouts());

// Posts a form to "http://" + `host` (port 80 unless the host names one) at `path` and, when the
// reply is a complete template (2xx status, IsCompleteTemplateText), writes it as a text file to
// `targetPath`, replacing the file atomically. Otherwise the old file stays and the result is
// false. The body goes out as UTF-8 up to its first NUL; its values must be percent-encoded.
bool PostForTemplateFile(const QString& host, const QString& path, const QString& body,
                         const QString& targetPath);

// Bytes read as UTF-8.
QString Utf8ToWide(const QByteArray& bytes);
// Converts UTF-8 to the ANSI code page in place; here both are UTF-8, so only invalid sequences
// change (each becomes U+FFFD).
void Utf8ToAnsi(QByteArray& bytes);

// A value made fit for a URL query or a form body: everything but ASCII letters, digits and
// "-._~" is percent-encoded from its UTF-8 bytes.
QByteArray PercentEncoded(const QString& value);
