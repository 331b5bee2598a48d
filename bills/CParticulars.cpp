#include "bills/CParticulars.h"

#include "grid/CGrid1.h"

CParticulars::CParticulars(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(400, 400);
    m_grid = new CGrid1(this);
    m_grid->resize(size());
    hide();
}

CParticulars::~CParticulars() = default;
