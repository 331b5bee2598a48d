#pragma once

// The object that the page's injected script reaches through the web channel. It only passes
// the click on to its page, which decides whether the click counts.

#include <QObject>
#include <QVariantMap>

class PageBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void pageEvent(const QString& elementId, const QVariantMap& values) {
        emit clicked(elementId, values);
    }

signals:
    void clicked(const QString& elementId, const QVariantMap& values);
};
