// The progress-strip program. Its command line carries the partner's process id.

#include <QApplication>
#include <QStringList>

#include "step/CTarvelloStepApp.h"

int main(int argc, char** argv) {
    // The strip places itself in screen coordinates, which only X allows; under a Wayland
    // desktop it runs on the X display (XWayland) when there is one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QStringList words = QCoreApplication::arguments();
    if (!words.isEmpty()) words.removeFirst();
    CTarvelloStepApp theApp;
    return theApp.InitInstance(words.join(u' '));
}
