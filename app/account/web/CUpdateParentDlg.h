#pragma once

// The update popup: a 350 x 230 tool window skinned "UpdateDlg" with the update page at (2, 30),
// 346 x 198. It is created hidden and shows itself when the update page reports an update.

#include <QWidget>

#include "app/account/web/ServicePages.h"

class CUpdateChildDlg;

class CUpdateParentDlg : public QWidget {
    Q_OBJECT
public:
    CUpdateParentDlg(QWidget* parent, const ServicePageSetup& setup);

    CUpdateChildDlg* page() const { return m_page; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CUpdateChildDlg* m_page = nullptr;
};
