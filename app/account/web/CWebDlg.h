#pragma once

// The sign-in window: 720 x 518, skinned "WebdialogLogin", with the sign-in page below its
// 30-pixel title band and 2 pixels in from the other edges. Enter and Escape do nothing; the
// window's own close ends it through OK; the page's close requests end it as Cancel.

#include <QDialog>

#include "app/account/web/ServicePages.h"

class CUrlDlg;

class CWebDlg : public QDialog {
    Q_OBJECT
public:
    CWebDlg(QWidget* parent, const ServicePageSetup& setup);

    CUrlDlg* page() const { return m_page; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CUrlDlg* m_page = nullptr;
};
