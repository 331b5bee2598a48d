#pragma once

// Helpers shared by the prompt tests.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "platform/Messages.h"
#include "tests/support/MessageRecorder.h"

using RecordingTarget = MessageRecorder;

// The text of a label, button or edit is drawn in full in the control's current font.
inline void ExpectTextFits(QWidget* control) {
    control->ensurePolished();
    const QFontMetrics metrics = control->fontMetrics();
    int needed = 0;
    int room = control->width();
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        text = label->text();
        room = label->contentsRect().width();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        text = button->text();
        if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
        room -= 8;  // frame and the narrowest padding
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        text = edit->text();
        room -= 14;
    }
    needed += metrics.horizontalAdvance(text);
    EXPECT_LE(needed, room) << "\"" << text.toStdString() << "\" does not fit";
    EXPECT_LE(metrics.height(), control->height()) << "\"" << text.toStdString() << "\" is cut";
}

// Saves a picture of the widget when PELLINVALE_SCREENSHOT_DIR names a folder.
inline void SaveScreenshot(QWidget& widget, const char* name) {
    const QByteArray dir = qgetenv("PELLINVALE_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    widget.grab().save(QString::fromLocal8Bit(dir) + "/" + QString::fromUtf8(name) + ".png");
}
