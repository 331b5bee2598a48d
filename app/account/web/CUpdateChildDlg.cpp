/*
 * Turns the base page's load, departure and click signals into show and hide requests for the
 * popup around it, with the setup's callbacks deciding.
 */
#include "app/account/web/CUpdateChildDlg.h"

CUpdateChildDlg::CUpdateChildDlg(QWidget* parent, const ServicePageSetup& setup)
    : ServicePage(parent, setup) {
    connect(this, &ServicePage::loadedOnHost, this, [this] {
        // The values arrive later through a callback; without an onDocumentComplete handler the
        // popup stays hidden.
        ReadValues([this](const QVariantMap& values) {
            if (this->setup().onDocumentComplete && this->setup().onDocumentComplete(values))
                emit showRequested();
        });
    });
    // A popup whose page went elsewhere is not left on screen.
    connect(this, &ServicePage::leftHost, this, &CUpdateChildDlg::hideRequested);
    connect(this, &ServicePage::pageClicked, this, [this](const QString& id, const QVariantMap& values) {
        if (this->setup().onPageEvent && this->setup().onPageEvent(id, values)) emit hideRequested();
    });
}
