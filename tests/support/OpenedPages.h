#pragma once

// Catches QDesktopServices::openUrl for http and https while it lives: the pages the program
// would open in the user's browser, recorded instead.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

class OpenedPages : public QObject {
    Q_OBJECT
public:
    OpenedPages() {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~OpenedPages() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};
