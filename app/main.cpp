#include <QApplication>

#include "app/CTarvelloDlg.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pellinvale");
    CTarvelloDlg mainWindow;
    mainWindow.show();
    return app.exec();
}
