#pragma once

#include <QDialog>

// The main window: owns every page of the program.
class CTarvelloDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTarvelloDlg(QWidget* parent = nullptr);
};
