/*
 * Hands out the sign-in dialog and the update popup through IServicePages, each newly allocated
 * with the caller's parent and page setup.
 */
#pragma once

// The plugin object that the program finds with QPluginLoader.

#include <QObject>

#include "app/account/web/ServicePages.h"

class ServicePagesPlugin : public QObject, public IServicePages {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PELLINVALE_SERVICE_PAGES_IID)
    Q_INTERFACES(IServicePages)
public:
    QDialog* CreateSignInWindow(QWidget* parent, const ServicePageSetup& setup) override;
    QWidget* CreateUpdatePopup(QWidget* parent, const ServicePageSetup& setup) override;
    void StartEngine() override;
};
