/*
 * Notices go to one process-wide handler while one is installed, otherwise to a modal message box
 * that blocks until closed.
 */
#include "platform/Notice.h"

#include <QApplication>
#include <QMessageBox>

namespace {

NoticeHandler& CurrentHandler() {
    static NoticeHandler handler;
    return handler;
}

}  // namespace

void ShowNotice(const QString& text, const QString& title) {
    const QString shownTitle = title.isEmpty() ? QStringLiteral("提示") : title;
    if (const NoticeHandler& handler = CurrentHandler()) {
        handler(text, shownTitle);
        return;
    }
    QMessageBox box(QMessageBox::Information, shownTitle, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QString DamagedFileNotice() { return QStringLiteral("文件已损坏或过大，读取失败"); }

NoticeHandler SetNoticeHandler(NoticeHandler handler) {
    // A moved-from std::function has unspecified content, so the next line must assign it; passing
    // the returned handler back in later restores it.
    NoticeHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}
