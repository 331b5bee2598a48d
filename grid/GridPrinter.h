#pragma once

// Prints a grid: lays it out on pages as its page setup asks and paints the pages on a printer,
// a PDF file or the print preview window.

#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include "grid/GridPageLayout.h"
#include "grid/GridPainter.h"

class GridModel;
class QPagedPaintDevice;
class QPainter;
class QWidget;

class GridPrinter {
public:
    explicit GridPrinter(const GridModel& model) : m_model(model) {}

    // A4 in the page setup's orientation, with the margins the pages are printed with.
    QPageLayout pageLayout() const;
    // The room of one page of `layout`, the header and footer bands included.
    GridPageFrame frame(const QPageLayout& layout) const;

    // Paints every page on `device` in the device's own page layout (a preview window lets the
    // user change it). False when the device cannot be painted on.
    bool print(QPagedPaintDevice& device) const;
    // Paints page `index` of `plan`. The painter's units are grid pixels, its origin the top-left
    // corner of the printable area.
    void paintPage(QPainter& p, const GridPagePlan& plan, int index, const GridPageFrame& frame) const;

    static constexpr double kMarginMm = 15;

private:
    void paintBands(QPainter& p, const GridPageFrame& frame, int page, int pageCount) const;
    void paintCells(QPainter& p, const GridPrintPage& page) const;
    void paintCell(QPainter& p, const GridArea& area, const QRectF& full, const QRectF& clip) const;
    void paintImage(QPainter& p, const QImage& image, QRectF& inner, Qt::Alignment align, bool hasText) const;
    QFont footerFont() const;
    // The printable form of a grid font (see PrintableFont), made once per font.
    QFont printFont(const GridFont& gridFont) const;
    bool option(GridPrintOption id) const;

    const GridModel& m_model;
    GridPainter m_painter;  // fonts and colours as the grid shows them on screen
    mutable QHash<QString, QFont> m_printFonts;
};

// Shows the modal print preview of the grid over `parent`.
void PrintPreviewGrid(const GridModel& model, QWidget* parent);

// Prints the grid into a PDF file; false when the file cannot be written.
bool PrintGridToPdf(const GridModel& model, const QString& path);
