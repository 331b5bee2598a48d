#include <QApplication>

#include "app/CTarvelloDlg.h"
#include "skin/Skin.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pellinvale");
    dsLoadSkin(QStringLiteral("ControlSKin"), 0);
    CTarvelloDlg mainWindow;
    mainWindow.show();
    return app.exec();
}
