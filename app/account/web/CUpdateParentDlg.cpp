/*
 * Builds the hidden popup frame around the update page and lets the page's requests show or hide
 * it.
 */
#include "app/account/web/CUpdateParentDlg.h"

#include <QKeyEvent>

#include "app/account/web/CUpdateChildDlg.h"

namespace {
constexpr int kSkinKindDialog = 100;
}

CUpdateParentDlg::CUpdateParentDlg(QWidget* parent, const ServicePageSetup& setup)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    if (setup.skin) setup.skin(this, kSkinKindDialog, QStringLiteral("UpdateDlg"), 1);
    resize(350, 230);
    m_page = new CUpdateChildDlg(this, setup);
    // Leaves 2 pixels free at the right (350 - 2 - 346) and at the bottom (230 - 30 - 198).
    m_page->setGeometry(2, 30, 346, 198);
    m_page->show();
    connect(m_page, &CUpdateChildDlg::showRequested, this, &QWidget::show);
    connect(m_page, &CUpdateChildDlg::hideRequested, this, &QWidget::hide, Qt::QueuedConnection);
    // Comes last, so that the load cannot report anything before the connections exist.
    m_page->Navigate();
}

void CUpdateParentDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) return;
    QWidget::keyPressEvent(event);
}
