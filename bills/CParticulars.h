#pragma once

// The material details pop-up: a small frameless window, never activated, that shows the
// auxiliary materials of the item under the pointer in a grid of its own.

#include <QWidget>

class CGrid1;

class CParticulars : public QWidget {
    Q_OBJECT

public:
    explicit CParticulars(QWidget* owner = nullptr);
    ~CParticulars() override;

    CGrid1* Grid() const { return m_grid; }

private:
    CGrid1* m_grid = nullptr;
};
