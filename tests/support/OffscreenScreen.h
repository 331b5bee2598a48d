#pragma once

// The offscreen display with one screen of a chosen size: a configuration file for Qt's offscreen
// platform, written into `folder`, and the QT_QPA_PLATFORM value that selects it. Tests run on a
// 1920×1080 screen; a child process can be started on a smaller one.

#include <QSize>
#include <QString>

QString OffscreenPlatformFor(const QString& folder, const QSize& screen);
