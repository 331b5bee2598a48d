#pragma once

// The page area of the sign-in window: the service's sign-in page, hidden until it has loaded
// on the service host, and hidden again as soon as it goes anywhere else. Its clicks go to the
// setup's event handler; one that asks for it closes the sign-in window.

#include "app/account/web/ServicePage.h"

class CUrlDlg : public ServicePage {
    Q_OBJECT
public:
    CUrlDlg(QWidget* parent, const ServicePageSetup& setup);

signals:
    void closeRequested();
};
