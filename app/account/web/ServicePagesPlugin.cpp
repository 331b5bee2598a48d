#include "app/account/web/ServicePagesPlugin.h"

#include "app/account/web/CUpdateParentDlg.h"
#include "app/account/web/CWebDlg.h"

#include <QWebEngineProfile>

QDialog* ServicePagesPlugin::CreateSignInWindow(QWidget* parent, const ServicePageSetup& setup) {
    return new CWebDlg(parent, setup);
}

QWidget* ServicePagesPlugin::CreateUpdatePopup(QWidget* parent, const ServicePageSetup& setup) {
    return new CUpdateParentDlg(parent, setup);
}

void ServicePagesPlugin::StartEngine() {
    // The first profile starts the engine, which then runs until the program ends.
    delete new QWebEngineProfile();
}
