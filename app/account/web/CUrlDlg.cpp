/*
 * Ties the visibility of the sign-in page to the host it is on and passes its clicks to the setup,
 * whose answer may close the window.
 */
#include "app/account/web/CUrlDlg.h"

CUrlDlg::CUrlDlg(QWidget* parent, const ServicePageSetup& setup) : ServicePage(parent, setup) {
    // An explicitly hidden child stays hidden when its parent window is shown.
    hide();
    connect(this, &ServicePage::loadedOnHost, this, &QWidget::show);
    // Hidden at once; the program is told once the navigation's signal has returned.
    connect(this, &ServicePage::leftHost, this, &QWidget::hide);
    connect(
        this, &ServicePage::leftHost, this,
        [this] {
            if (this->setup().onLeftHost) this->setup().onLeftHost();
        },
        Qt::QueuedConnection);
    connect(this, &ServicePage::pageClicked, this, [this](const QString& id, const QVariantMap& values) {
        if (this->setup().onPageEvent && this->setup().onPageEvent(id, values)) emit closeRequested();
    });
}
