#pragma once

// Addresses of the web service's account pages, built by pure functions from the host settings
// and the remembered values. Values that come from the user are percent-encoded; "-1" and the
// fixed parts stay as written. The two addresses that carry the password or its digest use
// https, except to a loopback host (127.0.0.1, ::1, localhost), which is where tests run the
// service. With an empty host every function gives an invalid address, and nothing is sent.

#include <QString>
#include <QUrl>

// True for 127.0.0.1 (any 127.x.y.z), ::1 and localhost, with or without a port.
bool IsLoopbackHost(const QString& hostAndPort);
// "https", or "http" for a loopback host.
QString SecureScheme(const QString& hostAndPort);

// The sign-in page on AccountHost, with the remembered account and password when both are
// present, else with -1 for both; autologin is always 0.
QUrl SignInPageUrl(const QString& accountHost, const QString& account, const QString& password);
// The auto-sign-in link on PortalHost with the account and the MD5 of the password (of its UTF-8
// bytes); without the query when either is missing.
QUrl AutoSignInUrl(const QString& portalHost, const QString& account, const QString& password);
// Plain http pages of PortalHost.
QUrl UpdatePageUrl(const QString& portalHost);
QUrl DownloadPageUrl(const QString& portalHost);
QUrl ContactPageUrl(const QString& portalHost);
// The feedback contact query on AccountHost.
QUrl FeedbackContactUrl(const QString& accountHost);

// Opens an http or https address in the user's browser; anything else is refused (false).
bool OpenWebPage(const QUrl& address);
