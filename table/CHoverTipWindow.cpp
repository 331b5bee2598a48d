/*
 * Builds a fixed grid once, with redrawing off until its title, headers and sizes are in place;
 * ShowAt then only positions and shows it, and callers fill the material rows through Grid().
 */
#include "table/CHoverTipWindow.h"

#include "grid/CGrid1.h"

namespace {

constexpr int kRows = 12;  // title, header, ten materials
constexpr int kCols = 5;

}  // namespace

CHoverTipWindow::CHoverTipWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_grid(new CGrid1(this)) {
    // The tip must not take the keyboard focus from the window under it when it appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_grid->SetAutoRedraw(false);
    m_grid->SetCols(kCols);
    m_grid->SetRows(kRows);
    m_grid->SetFixedRows(2);
    m_grid->SetFixedCols(1);
    m_grid->SetColWidth(0, 0);
    m_grid->Cell(0, 1).SetText(QStringLiteral("材料明细"));
    m_grid->Range(0, 1, 0, kCols - 1).Merge();
    const char16_t* headers[] = {u"名称", u"品牌", u"型号", u"单价"};
    for (int col = 1; col < kCols; ++col) m_grid->Cell(1, col).SetText(QString::fromUtf16(headers[col - 1]));
    // Four columns fill the 400 pixels the table gives the pop-up; the table sizes it to its lines.
    for (int col = 1; col < kCols; ++col) m_grid->SetColWidth(col, 98);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < kRows; ++row) m_grid->SetRowHeight(row, 25);
    m_grid->SetAutoRedraw(true);
}

void CHoverTipWindow::ShowAt(const QRect& screenRect) {
    setGeometry(screenRect);
    // The grid is a child, so its position counts from the pop-up's own corner, not from the
    // screen.
    m_grid->setGeometry(0, 0, screenRect.width(), screenRect.height());
    show();
}
