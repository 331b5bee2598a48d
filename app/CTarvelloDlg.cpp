#include "app/CTarvelloDlg.h"

CTarvelloDlg::CTarvelloDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pellinvale"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(1205, 820);
}
