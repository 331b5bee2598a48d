// Shared main of every test program: a fresh temporary home for the process, an offscreen
// 1920×1080 display unless one is chosen, and the application object that widgets and timers need.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "platform/FrameworkTranslations.h"
#include "platform/Notice.h"
#include "platform/ScreenFit.h"
#include "tests/support/OffscreenScreen.h"
#include "tests/support/TempHome.h"

// The sanitizers' options for every test program and the child processes it starts. The leak
// suppressions name allocations that system libraries keep for the life of the process.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "suppressions=" PELLINVALE_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
extern "C" __attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
#endif

int main(int argc, char** argv) {
    TempHome home;
    // A system locale other than the program's, whatever the machine's: a text that follows the
    // system's instead of the program's shows as English.
    qputenv("LC_ALL", "C.UTF-8");
    // A screen that holds the main window at its full size, as a desktop of today does (the plain
    // offscreen display has 800×600).
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", OffscreenPlatformFor(home.path(), QSize(1920, 1080)).toLocal8Bit());
    // Web-page tests load the web engine from a plugin, which needs shared GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // As the program starts: Qt's dialogs in Chinese, every window kept on the screen.
    LoadFrameworkTranslations();
    InstallScreenFit();
    // A message box would wait for a click that never comes; tests that check notices install
    // their own recorder.
    SetNoticeHandler([](const QString& text, const QString& title) {
        fprintf(stderr, "notice: %s %s\n", qUtf8Printable(title), qUtf8Printable(text));
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
