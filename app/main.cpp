#include <QApplication>

#include "app/CTarvelloDlg.h"
#include "app/account/UsageReports.h"
#include "core/CAppData.h"
#include "skin/Skin.h"

int main(int argc, char** argv) {
    // The account's web pages (a plugin loaded later) need the shared GL contexts set up first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pellinvale");
    dsLoadSkin(QStringLiteral("ControlSKin"), 0);
    CTarvelloDlg mainWindow;
    mainWindow.show();
    const int result = app.exec();
    SendUsageReportAtExit(g_appData, QDeadlineTimer(3000));
    return result;
}
