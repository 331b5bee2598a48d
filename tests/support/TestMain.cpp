// Shared main of every test program: a fresh temporary home for the process, an offscreen
// display unless one is chosen, and the application object that widgets and timers need.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "platform/Notice.h"
#include "tests/support/TempHome.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TempHome home;
    // Web-page tests load the web engine from a plugin, which needs shared GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // A message box would wait for a click that never comes; tests that check notices install
    // their own recorder.
    SetNoticeHandler([](const QString& text, const QString& title) {
        fprintf(stderr, "notice: %s %s\n", qUtf8Printable(title), qUtf8Printable(text));
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
