/*
 * Passes reads and writes of one cell on to its grid. Setters take the cell from Edit and do
 * nothing when it gives null; plain getters go through Read, while colours and fonts come from the
 * model with defaults resolved. Setters that can change the room the contents need (text,
 * wrapping, font, picture) call KeepWhole after the change; colour, alignment and lock do not.
 */
#include "grid/CGridCell.h"

#include "grid/CGrid1.h"

namespace {

// Read returns a reference, so it needs a blank cell that outlives the call when the grid is gone.
const GridCell kNoCell{};

}  // namespace

CGridCell::CGridCell(CGrid1* grid, int row, int col) : m_grid(grid), m_row(row), m_col(col) {}

bool CGridCell::IsValid() const { return m_grid && m_grid->Model().isValidCell(m_row, m_col); }

// Does not test m_grid: call it only after Edit has returned a cell.
void CGridCell::KeepWhole() const { m_grid->KeepTextWhole(GridArea{m_row, m_col, m_row, m_col}); }

GridCell* CGridCell::Edit() const { return m_grid ? m_grid->CellForEdit(m_row, m_col) : nullptr; }

const GridCell& CGridCell::Read() const { return m_grid ? m_grid->Model().cell(m_row, m_col) : kNoCell; }

void CGridCell::SetText(const QString& text) {
    if (GridCell* c = Edit()) {
        c->text = text;
        KeepWhole();
    }
}

QString CGridCell::GetText() const { return Read().text; }

void CGridCell::SetAlignment(int code) {
    if (GridCell* c = Edit()) c->alignment = code;
}

int CGridCell::GetAlignment() const { return Read().alignment; }

void CGridCell::SetWrapText(bool wrap) {
    if (GridCell* c = Edit()) {
        c->wrapText = wrap;
        KeepWhole();
    }
}

bool CGridCell::GetWrapText() const { return Read().wrapText; }

void CGridCell::SetBackColor(quint32 bgr) {
    if (GridCell* c = Edit()) c->setBackColor(bgr);
}

// The validity test matters: for a cell outside the grid the model would answer with the default
// colour, not 0.
quint32 CGridCell::GetBackColor() const {
    return IsValid() ? m_grid->Model().effectiveBackColor(m_row, m_col) : 0;
}

void CGridCell::SetForeColor(quint32 bgr) {
    if (GridCell* c = Edit()) c->setForeColor(bgr);
}

quint32 CGridCell::GetForeColor() const {
    return IsValid() ? m_grid->Model().effectiveForeColor(m_row, m_col) : 0;
}

void CGridCell::SetLocked(bool locked) {
    if (GridCell* c = Edit()) c->locked = locked;
}

bool CGridCell::GetLocked() const { return Read().locked; }

void CGridCell::SetFontName(const QString& name) {
    if (GridCell* c = Edit()) {
        c->setFontName(name);
        KeepWhole();
    }
}

void CGridCell::SetFontSize(float points) {
    if (GridCell* c = Edit()) {
        c->setFontSize(points);
        KeepWhole();
    }
}

void CGridCell::SetFontBold(bool bold) {
    if (GridCell* c = Edit()) {
        c->setFontBold(bold);
        KeepWhole();
    }
}

// Without a grid this is a plain GridFont. With one, a cell outside it reads as blank and so gets
// the grid's default font.
GridFont CGridCell::GetFont() const {
    if (!m_grid) return GridFont{};
    return m_grid->Model().effectiveFont(m_row, m_col);
}

void CGridCell::SetImage(const QString& key) {
    if (GridCell* c = Edit()) {
        c->setImageKey(key);
        KeepWhole();
    }
}

QString CGridCell::GetImage() const { return Read().imageKey(); }

void CGridCell::SetFocus() {
    if (m_grid) m_grid->SetCurrentCell(m_row, m_col);
}

void CGridCell::Select() {
    if (m_grid) m_grid->SelectArea(GridArea{m_row, m_col, m_row, m_col});
}

int CGridCell::GetLeft() const { return m_grid ? m_grid->CellRect(m_row, m_col).left() : 0; }

int CGridCell::GetTop() const { return m_grid ? m_grid->CellRect(m_row, m_col).top() : 0; }

int CGridCell::GetWidth() const { return m_grid ? m_grid->CellRect(m_row, m_col).width() : 0; }

int CGridCell::GetHeight() const { return m_grid ? m_grid->CellRect(m_row, m_col).height() : 0; }
