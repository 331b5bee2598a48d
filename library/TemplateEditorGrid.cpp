/*
 * Forwards the editor's cell access to a GridModel, guarding positions so that reads outside the
 * grid give an empty string and writes there do nothing.
 */
#include "library/TemplateEditorGrid.h"

#include "grid/GridModel.h"

int TemplateEditorModelGrid::Rows() const { return m_model.rows(); }

QString TemplateEditorModelGrid::Text(int row, int col) const {
    return m_model.isValidCell(row, col) ? m_model.text(row, col) : QString();
}

void TemplateEditorModelGrid::SetText(int row, int col, const QString& text) {
    if (m_model.isValidCell(row, col)) m_model.setText(row, col, text);
}

QString TemplateEditorModelGrid::Image(int row, int col) const {
    return m_model.isValidCell(row, col) ? m_model.cell(row, col).imageKey().toString() : QString();
}

// The null test on the returned pointer takes the place of the isValidCell check used by the other
// cell methods.
void TemplateEditorModelGrid::SetImage(int row, int col, const QString& key) {
    if (GridCell* cell = m_model.mutableCell(row, col)) cell->setImageKey(key);
}

void TemplateEditorModelGrid::RemoveRow(int row) {
    if (row >= 0 && row < m_model.rows()) m_model.removeRow(row);
}

void TemplateEditorModelGrid::AppendRow() { m_model.addRow(); }
