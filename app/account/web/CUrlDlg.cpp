#include "app/account/web/CUrlDlg.h"

CUrlDlg::CUrlDlg(QWidget* parent, const ServicePageSetup& setup) : ServicePage(parent, setup) {
    hide();
    connect(this, &ServicePage::loadedOnHost, this, &QWidget::show);
    connect(this, &ServicePage::pageClicked, this, [this](const QString& id, const QVariantMap& values) {
        if (this->setup().onPageEvent && this->setup().onPageEvent(id, values)) emit closeRequested();
    });
}
