// Shared main of every test program: a fresh temporary home for the process, an offscreen
// display unless one is chosen, and the application object that widgets and timers need.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/TempHome.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TempHome home;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
