#include "app/account/web/ServicePagesPlugin.h"

#include "app/account/web/CUpdateParentDlg.h"
#include "app/account/web/CWebDlg.h"

QDialog* ServicePagesPlugin::CreateSignInWindow(QWidget* parent, const ServicePageSetup& setup) {
    return new CWebDlg(parent, setup);
}

QWidget* ServicePagesPlugin::CreateUpdatePopup(QWidget* parent, const ServicePageSetup& setup) {
    return new CUpdateParentDlg(parent, setup);
}
