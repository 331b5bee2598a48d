#pragma once

// The cells of one grid as the template item editor sees them. The editor's logic reads and
// writes texts and image keys through this and never touches a widget, so tests and the fuzz
// target drive it over a plain GridModel while the dialog hands it its CGrid1s.

#include <QString>

class GridModel;

class TemplateEditorGrid {
public:
    virtual ~TemplateEditorGrid() = default;
    virtual int Rows() const = 0;
    virtual QString Text(int row, int col) const = 0;  // empty outside the grid
    virtual void SetText(int row, int col, const QString& text) = 0;
    virtual QString Image(int row, int col) const = 0;
    virtual void SetImage(int row, int col, const QString& key) = 0;
    virtual void RemoveRow(int row) = 0;
    virtual void AppendRow() = 0;
    // A material row has been written: the view centres, wraps and fits it.
    virtual void RowWritten(int /*row*/) {}
    // Repainting off while a grid is filled, one repaint when it is on again.
    virtual void SetRedraw(bool /*on*/) {}
};

// The same over a bare GridModel (no view: nothing to repaint).
class TemplateEditorModelGrid : public TemplateEditorGrid {
public:
    explicit TemplateEditorModelGrid(GridModel& model) : m_model(model) {}
    int Rows() const override;
    QString Text(int row, int col) const override;
    void SetText(int row, int col, const QString& text) override;
    QString Image(int row, int col) const override;
    void SetImage(int row, int col, const QString& key) override;
    void RemoveRow(int row) override;
    void AppendRow() override;

private:
    GridModel& m_model;
};
