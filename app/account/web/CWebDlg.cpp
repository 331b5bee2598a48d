/*
 * Frames the sign-in page in a dialog, keeps the page fitted to its size and turns the ways of
 * closing into dialog results.
 */
#include "app/account/web/CWebDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "app/account/web/CUrlDlg.h"

namespace {
constexpr int kSkinKindDialog = 100;
}

CWebDlg::CWebDlg(QWidget* parent, const ServicePageSetup& setup) : QDialog(parent) {
    setWindowTitle(QStringLiteral("家装Quenby造价"));
    if (setup.skin) setup.skin(this, kSkinKindDialog, QStringLiteral("WebdialogLogin"), 0);
    resize(720, 518);
    m_page = new CUrlDlg(this, setup);
    m_page->setGeometry(2, 30, width() - 4, height() - 32);
    // Queued, so the dialog ends only after the page's click handling has returned.
    connect(m_page, &CUrlDlg::closeRequested, this, &QDialog::reject, Qt::QueuedConnection);
    m_page->Navigate();
}

void CWebDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

// QDialog's own handler would end the dialog as rejected; accept() makes the result Accepted.
void CWebDlg::closeEvent(QCloseEvent* event) {
    event->accept();
    accept();
}

void CWebDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The page does not exist until the constructor has made it. At 720 x 518 it gets 716 x 486.
    if (m_page) m_page->setGeometry(2, 30, width() - 4, height() - 32);
}
