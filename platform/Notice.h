#pragma once

// A simple notice to the user (the framework's message box in the original design).
// The program shows a modal message box; tests install a handler that records the texts.

#include <QString>
#include <functional>

// Call on the user-interface thread. An empty title shows as "提示".
void ShowNotice(const QString& text, const QString& title = {});

// What a reader tells the user when it refuses a file that is damaged, too large or not a file.
QString DamagedFileNotice();

using NoticeHandler = std::function<void(const QString& text, const QString& title)>;
// Replaces the handler; returns the previous one. An empty handler restores the message box.
NoticeHandler SetNoticeHandler(NoticeHandler handler);
