#pragma once

// The application object a fuzz target needs when what it drives measures text with fonts or
// makes widgets. libFuzzer calls the target without a main of ours, so the first input makes it,
// offscreen, and it lives until the process ends.

#include <QApplication>

inline void EnsureFuzzApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
