/*
 * Trims and checks the URL before anything is sent, so a blank, hostless or non-HTTP address gives
 * false without a request.
 */
#include "bills/NetworkCheck.h"

#include <QUrl>

#include "core/HttpClient.h"

bool CheckNetwork(const QString& url) {
    const QUrl target(url.trimmed(), QUrl::StrictMode);
    if (url.trimmed().isEmpty() || !target.isValid() || target.host().isEmpty()) return false;
    const QString scheme = target.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    HttpRequest request;
    request.url = target;
    return SendHttpRequest(request).Succeeded();
}
