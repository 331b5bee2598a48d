#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/Notice.h"

namespace {

TEST(Notice, AnInstalledHandlerReceivesTextAndTitle) {
    QList<QPair<QString, QString>> seen;
    const NoticeHandler before = SetNoticeHandler([&](const QString& text, const QString& title) {
        seen.append({text, title});
    });
    ShowNotice("文件无法读取");
    ShowNotice("done", "导出");
    const QList<QPair<QString, QString>> expected = {{"文件无法读取", "提示"}, {"done", "导出"}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(SetNoticeHandler(before));  // gives back the recorder
}

TEST(Notice, WithoutAHandlerAModalMessageBoxIsShown) {
    // The test main installs a logging handler; an empty one brings the message box back.
    const NoticeHandler before = SetNoticeHandler({});
    QString shownText, shownTitle;
    // The box runs its own loop; a timer inside that loop reads and closes it.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shownText = box->text();
            shownTitle = box->windowTitle();
            box->accept();
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    guard.start(5000);
    ShowNotice("模板已保存");
    EXPECT_EQ(shownText, "模板已保存");
    EXPECT_EQ(shownTitle, "提示");
    SetNoticeHandler(before);
}

}  // namespace
