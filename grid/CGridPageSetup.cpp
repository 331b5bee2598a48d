/*
 * Reads and changes the page setup held by the grid, keeping no copy here. Setters go through
 * Edit, which asks the grid for its editable setup, and do nothing once the grid is gone. Getters
 * read the model's setup directly.
 */
#include "grid/CGridPageSetup.h"

#include "grid/CGrid1.h"

GridPageSetup* CGridPageSetup::Edit() const { return m_grid ? &m_grid->PageSetupForEdit() : nullptr; }

void CGridPageSetup::SetHeaderText(const QString& text) {
    if (GridPageSetup* s = Edit()) s->headerText = text;
}

QString CGridPageSetup::GetHeaderText() const {
    return m_grid ? m_grid->Model().pageSetup().headerText : QString();
}

void CGridPageSetup::SetFooterText(const QString& text) {
    if (GridPageSetup* s = Edit()) s->footerText = text;
}

QString CGridPageSetup::GetFooterText() const {
    return m_grid ? m_grid->Model().pageSetup().footerText : QString();
}

void CGridPageSetup::SetHeaderFont(const GridFont& font) {
    if (GridPageSetup* s = Edit()) s->headerFont = font;
}

GridFont CGridPageSetup::GetHeaderFont() const {
    return m_grid ? m_grid->Model().pageSetup().headerFont : GridFont{};
}

void CGridPageSetup::SetPrintRowLimit(int lastRow) {
    if (GridPageSetup* s = Edit()) s->printRowLimit = lastRow;
}

int CGridPageSetup::GetPrintRowLimit() const {
    return m_grid ? m_grid->Model().pageSetup().printRowLimit : -1;
}

void CGridPageSetup::SetOption(GridPrintOption id, int value) {
    if (GridPageSetup* s = Edit()) s->setOption(id, value);
}

// Without a grid the answer is the option's default, the same value the setup gives for an option
// never set; likewise GetPrintRowLimit gives -1, meaning no limit.
int CGridPageSetup::GetOption(GridPrintOption id) const {
    return m_grid ? m_grid->Model().pageSetup().option(id) : GridPageSetup::defaultOption(id);
}
