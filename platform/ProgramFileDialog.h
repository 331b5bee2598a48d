#pragma once

// The open and save dialogs of the program: Qt's own file dialog, never the desktop's (which
// speaks the system's language), with its file list in the program's language throughout. Qt's
// file list writes sizes and dates in the system's locale whatever the program's is, so the
// dialog shows them through a thin model that writes them in the default locale instead;
// sorting still goes by the sizes and times themselves.

#include <QString>

class QFileDialog;
class QWidget;

// Makes `dialog` the program's own kind; call before it is shown.
void UseProgramFileDialog(QFileDialog& dialog);

// Asks for one existing file, as QFileDialog::getOpenFileName does; empty when cancelled.
QString AskOpenFileName(QWidget* parent, const QString& proposed, const QString& filter);
