#pragma once

// The page area of the update popup. When the update page has loaded on the service host it
// reads "updateok" and asks the setup whether to show the popup.

#include "app/account/web/ServicePage.h"

class CUpdateChildDlg : public ServicePage {
    Q_OBJECT
public:
    CUpdateChildDlg(QWidget* parent, const ServicePageSetup& setup);

signals:
    void showRequested();
    void hideRequested();
};
