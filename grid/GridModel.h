#pragma once

// The content of a grid without any window: cells with their own text and looks, fixed rows and
// columns, row heights and column widths, merged areas, keyed images and the page setup used when
// the grid is printed. A plain copyable value; the view (CGrid1), the printer and the workbook
// export all read it, and it can be built and checked without a display.

#include <QImage>
#include <QString>
#include <algorithm>
#include <bit>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "grid/GridName.h"
#include "grid/OwningPtrVector.h"

// Colours are 0xBBGGRR, as the callers pass them. A cell colour of kGridDefaultColor means "the
// grid's default for this kind of cell" (fixed or normal) and is resolved by the effective*()
// accessors.
constexpr quint32 kGridDefaultColor = 0xFFFFFFFFu;

// Alignment codes. The two low bits place the text vertically (1 top, 2 middle, 3 bottom), the
// next two horizontally (4 left, 8 centre, 12 right); 0 in either part takes the default: middle,
// and centre in fixed cells or left in normal cells. So 5 is left/top, 6 left/middle,
// 10 centre/middle and 14 right/middle; any code is read through these two parts.
namespace GridAlign {
constexpr int kDefault = 0;
constexpr int kTop = 1;
constexpr int kMiddle = 2;
constexpr int kBottom = 3;
constexpr int kLeft = 4;
constexpr int kCentre = 8;
constexpr int kRight = 12;
constexpr int kVerticalMask = 3;
constexpr int kHorizontalMask = 12;
constexpr int kLeftTop = kLeft | kTop;            // 5
constexpr int kLeftMiddle = kLeft | kMiddle;      // 6
constexpr int kCentreMiddle = kCentre | kMiddle;  // 10
constexpr int kRightMiddle = kRight | kMiddle;    // 14
}  // namespace GridAlign

// A font as the grid keeps it: family name, size in points, bold.
struct GridFont {
    QString name;
    float size = 9;
    bool bold = false;
    bool operator==(const GridFont&) const = default;
};

// How a cell looks besides its text and placement: picture, font and colours. Rows of a grid
// repeat a handful of looks, so each distinct look is kept once for the whole process (see
// InternTable) and a cell carries only its id. Empty names, a zero font size and
// kGridDefaultColor stand for the grid's defaults.
struct GridCellLook {
    GridName imageKey;   // key into GridModel's images; empty: no image
    GridName fontName;   // empty: the grid's default font family
    float fontSize = 0;  // points; 0: the grid's default size
    quint32 backColor = kGridDefaultColor;
    quint32 foreColor = kGridDefaultColor;
    bool fontBold = false;
    // By the bits of the size, so that every value, NaN too, finds its own entry again.
    bool operator==(const GridCellLook& o) const {
        return imageKey == o.imageKey && fontName == o.fontName &&
               std::bit_cast<quint32>(fontSize) == std::bit_cast<quint32>(o.fontSize) &&
               backColor == o.backColor && foreColor == o.foreColor && fontBold == o.fontBold;
    }
};
size_t qHash(const GridCellLook& look, size_t seed = 0);

// One cell. A long budget holds hundreds of thousands of cells, so the cell is kept small: its
// look is the id of a shared entry, read and set one part at a time.
class GridCell {
public:
    QString text;
    quint8 alignment = GridAlign::kDefault;  // the codes fit in four bits
    bool wrapText = false;
    bool locked = false;  // the user cannot edit it; the program still can

    const GridCellLook& look() const;
    const GridName& imageKey() const { return look().imageKey; }
    const GridName& fontName() const { return look().fontName; }
    float fontSize() const { return look().fontSize; }
    bool fontBold() const { return look().fontBold; }
    quint32 backColor() const { return look().backColor; }
    quint32 foreColor() const { return look().foreColor; }
    void setImageKey(const QString& key);
    void setFontName(const QString& name);
    void setFontSize(float points);
    void setFontBold(bool bold);
    void setBackColor(quint32 bgr);
    void setForeColor(quint32 bgr);

private:
    enum class LookPart : quint32 { Image, FontName, FontSize, FontBold, BackColor, ForeColor };
    template <typename Change>
    void changeLook(LookPart part, quint32 value, Change&& change);

    quint32 m_look = 0;  // id of the cell's GridCellLook
};
static_assert(sizeof(GridCell) <= 32, "a grid cell grows every row of every grid");

// A rectangle of cells, both corners inclusive. (row1, col1) is the anchor of a merged area.
struct GridArea {
    int row1 = 0;
    int col1 = 0;
    int row2 = -1;
    int col2 = -1;

    bool isEmpty() const { return row2 < row1 || col2 < col1; }
    bool isSingleCell() const { return row1 == row2 && col1 == col2; }
    bool contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool intersects(const GridArea& o) const {
        return !isEmpty() && !o.isEmpty() && row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 &&
               o.col1 <= col2;
    }
    // Corners put in order, so that (row1, col1) is the top-left cell.
    GridArea normalized() const;
    bool operator==(const GridArea&) const = default;
};

// Switches of the page setup, by their number. Defaults (when never set) are in
// GridPageSetup::defaultOption.
enum class GridPrintOption : int {
    CentreHorizontally = 0x02,  // 1: the grid is centred between the left and right margins
    CentreVertically = 0x03,    // 1: the grid is centred between the top and bottom margins
    RepeatFixedRows = 0x05,     // 1: the visible fixed rows head every page, 0: only the first
    GridLines = 0x08,           // 1: cell borders are printed (default 1)
    CellColours = 0x09,         // 1: cell background colours are printed (default 1)
    Images = 0x0A,              // 1: cell images are printed (default 1)
    FixedCols = 0x0B,           // 1: the fixed columns are printed (default 1)
    Orientation = 0x14,         // 1 portrait, 2 landscape (default 1)
    FitToPageWidth = 0x1A,      // 1: columns are scaled down so that the grid fits the page width
};

// What the printer needs besides the cells: header and footer lines, the header's font, how many
// rows to print and the option switches.
struct GridPageSetup {
    QString headerText;
    // "&N" stands for the page count, "&P" for the page number and "&&" for a plain "&" (also in
    // headerText); any other "&" prints as it stands.
    QString footerText;
    GridFont headerFont{QStringLiteral("微软雅黑"), 12, true};
    // Rows 0 to printRowLimit are printed, the last one included; a limit past the last row (or a
    // negative one) prints every row.
    int printRowLimit = -1;
    std::map<int, int> options;  // option number -> value, only those that were set

    int option(GridPrintOption id) const;
    void setOption(GridPrintOption id, int value) { options[static_cast<int>(id)] = value; }
    static int defaultOption(GridPrintOption id);
    // The last row to print for a grid of `rows` rows (-1 for an empty grid).
    int lastPrintedRow(int rows) const;
    // `text` with "&P" replaced by the page number, "&N" by the page count and "&&" by "&", read
    // from left to right, so "&&P" prints "&P".
    static QString expandPageFields(const QString& text, int page, int pageCount);
};

class GridModel {
public:
    static constexpr int kDefaultRowHeight = 24;
    static constexpr int kDefaultColWidth = 64;

    GridModel() = default;
    GridModel(int rows, int cols);

    // Shape. Row and column indexes count from 0; fixed rows and columns are the first ones.
    int rows() const { return static_cast<int>(m_rows.size()); }
    int cols() const { return static_cast<int>(m_colWidths.size()); }
    void setRows(int rows);  // drops or appends rows at the end
    void setCols(int cols);  // drops or appends columns at the right
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setFixedRows(int count) { m_fixedRows = count < 0 ? 0 : count; }
    void setFixedCols(int count) { m_fixedCols = count < 0 ? 0 : count; }
    bool isFixedCell(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    bool isValidCell(int row, int col) const { return row >= 0 && row < rows() && col >= 0 && col < cols(); }

    // Inserts `count` empty rows before `row` (row == rows() appends). Merged areas below move
    // down; an area the insertion falls strictly inside grows.
    void insertRows(int row, int count);
    void addRow() { insertRows(rows(), 1); }
    // Removes one row. Merged areas below move up; an area that held the row shrinks (its next row
    // becomes the anchor when the anchor row goes) and disappears once it is a single cell.
    void removeRow(int row);
    // Removes `count` rows from `row` on (clipped to the grid) in one pass, merges following as
    // for one row at a time.
    void removeRows(int row, int count);

    // Cells. Out of range, cell() answers a blank default cell and mutableCell() nullptr.
    const GridCell& cell(int row, int col) const;
    GridCell* mutableCell(int row, int col);
    QString text(int row, int col) const { return cell(row, col).text; }
    void setText(int row, int col, const QString& text);
    // Empties the text and image of every cell of the area (looks, locks and merges stay).
    void clear(const GridArea& area);

    // Looks with the grid's defaults resolved.
    GridFont effectiveFont(int row, int col) const;
    quint32 effectiveBackColor(int row, int col) const;
    quint32 effectiveForeColor(int row, int col) const;
    int effectiveAlignment(int row, int col) const;  // both parts resolved: never 0 in either

    const GridFont& defaultFont() const { return m_defaultFont; }
    void setDefaultFont(const GridFont& font) { m_defaultFont = font; }
    quint32 backColor() const { return m_backColor; }
    void setBackColor(quint32 bgr) { m_backColor = bgr; }
    quint32 fixedBackColor() const { return m_fixedBackColor; }
    void setFixedBackColor(quint32 bgr) { m_fixedBackColor = bgr; }
    quint32 foreColor() const { return m_foreColor; }
    void setForeColor(quint32 bgr) { m_foreColor = bgr; }
    quint32 gridLineColor() const { return m_gridLineColor; }
    void setGridLineColor(quint32 bgr) { m_gridLineColor = bgr; }

    // Sizes in pixels; 0 hides the row or column. New rows get the default row height.
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);
    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int height) { m_defaultRowHeight = height < 0 ? 0 : height; }

    // Rows fitted when first needed. A row can wait to be fitted to its texts until its own height
    // is needed: rowHeight() of the row, or rowAtY() landing on it. Painting, printing and the
    // workbook export read heights that way, so a long grid filled at once measures only the rows
    // that are looked at. Positions (rowTop, totalHeight) count a waiting row at its present
    // height: rows below a waiting one move when it is fitted, as the scroll range does.
    // `measure` gives a row's height from its cells with column `skipCol` left out (-1: none);
    // 0 leaves the height as it is. Copies of the model share it.
    using RowMeasure = std::function<int(const GridModel& model, int row, int skipCol)>;
    void setRowMeasure(RowMeasure measure) { m_rowMeasure = std::move(measure); }
    // Marks the row to be fitted later; setRowHeight() on it cancels that.
    void fitRowLater(int row, int skipCol);
    bool isRowFitPending(int row) const;
    // How many waiting rows have been fitted so far: a view that laid out the old heights compares
    // it to know that its scroll range is due.
    int lateFitCount() const { return m_lateFits; }

    // Geometry of the whole grid laid out from (0, 0), hidden rows and columns taking no room.
    // rowTop(rows()) is the total height, colLeft(cols()) the total width.
    int rowTop(int row) const;
    int colLeft(int col) const;
    int totalHeight() const { return m_totalHeight; }
    int totalWidth() const { return colLeft(cols()); }
    // The visible row (column) whose span holds y (x), or -1 outside every row (column).
    int rowAtY(int y) const;
    int colAtX(int x) const;

    // Merged areas: drawn as one cell showing the anchor's content, while every member cell
    // keeps its own text. Merging from the anchor of an existing area extends that area; any
    // other existing area the new one overlaps is replaced. A single cell merges nothing.
    void merge(const GridArea& area);
    // Every merged area, top to bottom and left to right.
    std::vector<GridArea> mergedAreas() const;
    std::optional<GridArea> mergedAreaAt(int row, int col) const;
    // The merged area holding the cell, or the cell alone.
    GridArea cellArea(int row, int col) const;

    // Images by key; adding a key again replaces its picture. The model keeps its own copy.
    void addImage(const QString& key, const QImage& image);
    // The picture of a key: an added one, else the one `source` draws for it the first time it
    // is asked for (kept from then on like an added one); nullptr when there is none.
    const QImage* image(const QString& key) const;
    // Draws pictures when first shown, printed or asked for, so that a grid with many distinct
    // pictures holds only those looked at (a null image: none for that key). Copies share it.
    using ImageSource = std::function<QImage(const QString& key)>;
    void setImageSource(ImageSource source) { m_imageSource = std::move(source); }
    const std::map<QString, QImage>& images() const { return m_images; }

    GridPageSetup& pageSetup() { return m_pageSetup; }
    const GridPageSetup& pageSetup() const { return m_pageSetup; }

private:
    // A merged area as each of its rows holds it: its columns and how far it reaches above and
    // below the row. Rows carry their areas, so that inserting or removing rows touches only the
    // areas that hold the rows changed, never the rest of the grid.
    struct RowMerge {
        int col1;
        int col2;
        int up;    // rows of the area above this one (0 in the anchor row)
        int down;  // the anchor row only: rows of the area below it
    };
    static constexpr int kNoFitPending = INT_MIN;
    struct Row {
        std::vector<GridCell> cells;  // empty until a cell of the row is written
        std::vector<RowMerge> merges;
        mutable int fitSkipCol = kNoFitPending;  // the column a waiting fit leaves out; cleared on a fit
    };

    void invalidateRowGeometry(int fromRow) const {
        m_rowTopsValid = std::min(m_rowTopsValid, std::max(fromRow, 0));
    }
    // Fits the row now if it waits.
    void fitIfPending(int row) const;
    // rowAtY with every row at its present height.
    int rowAtYAsTheyStand(int y) const;
    void invalidateColGeometry() { m_colLeftsValid = false; }
    // Makes m_rowTops[0 .. row] valid.
    void updateRowTops(int row) const;
    void rebuildColLefts() const;
    void clipMergesToShape();
    // Writes area `a` into its rows (with `add`) or takes it out of them.
    void placeMerge(const GridArea& a, bool add);
    // The whole area of an entry of row `row` (its extent is kept in the anchor row's entry).
    GridArea areaOf(int row, const RowMerge& m) const;

    OwningPtrVector<Row> m_rows;  // rows move by pointer when rows are inserted above them
    // The rows' heights side by side, so that the row tops are summed over plain memory rather
    // than through each row's pointer; a waiting row's height changes when it is fitted on a read.
    mutable std::vector<int> m_heights;
    std::vector<int> m_colWidths;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_defaultRowHeight = kDefaultRowHeight;
    GridFont m_defaultFont{QStringLiteral("微软雅黑"), 9, false};
    quint32 m_backColor = 0xFFFFFF;
    quint32 m_fixedBackColor = 0xF0F0F0;
    quint32 m_foreColor = 0x000000;
    quint32 m_gridLineColor = 0xC0C0C0;
    mutable std::map<QString, QImage> m_images;
    ImageSource m_imageSource;
    GridPageSetup m_pageSetup;
    mutable int m_totalHeight = 0;
    RowMeasure m_rowMeasure;
    mutable int m_lateFits = 0;

    // Row tops are prefix sums of the heights, brought up to date on demand from the first row
    // whose height or position changed, so that a change low in the grid costs little.
    mutable std::vector<int> m_rowTops;  // rows() + 1 entries, valid for 0 .. m_rowTopsValid
    mutable std::vector<int> m_colLefts;
    mutable int m_rowTopsValid = 0;
    mutable bool m_colLeftsValid = false;
};
