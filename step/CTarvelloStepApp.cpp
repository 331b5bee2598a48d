/*
 * Loads the skin before building the dialog, then runs it modally and returns 0 however it ends.
 */
#include "step/CTarvelloStepApp.h"

#include "skin/Skin.h"
#include "step/CTarvelloStepDlg.h"

int CTarvelloStepApp::InitInstance(const QString& commandLine) {
    dsLoadSkin("ControlSKin");
    CTarvelloStepDlg dialog(commandLine);
    dialog.exec();
    return 0;
}
