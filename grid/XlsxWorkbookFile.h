#pragma once

// What every .xlsx writer of the program shares: cell texts cut at the sheet's limit, one cell
// format per distinct look (the writer keeps every format it is given, so equal looks must share
// one), and the workbook written beside its target and renamed over it only once complete.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

struct lxw_workbook;
struct lxw_format;

// A cell text as the writer takes it: UTF-8, cut at the most characters a cell holds (never
// between the two halves of a surrogate pair).
QByteArray XlsxCellText(const QString& text);

// A colour given as 0xBBGGRR (the grid's and the automation interface's order) in the writer's
// 0xRRGGBB.
uint32_t XlsxRgb(uint32_t bgr);

// Sides of a cell's thin border.
enum XlsxBorderSide : int {
    kXlsxBorderLeft = 1,
    kXlsxBorderTop = 2,
    kXlsxBorderRight = 4,
    kXlsxBorderBottom = 8,
    kXlsxBorderAll = 15,
};

// How one cell looks. Unset members keep the sheet's default.
struct XlsxLook {
    QString fontName;
    double fontSize = 0;  // 0: the default size
    bool bold = false;
    std::optional<uint32_t> foreColor;  // 0xBBGGRR
    std::optional<uint32_t> fillColor;  // 0xBBGGRR; a solid fill
    uint8_t horizontal = 0;             // an LXW_ALIGN_* value; 0 none
    uint8_t vertical = 0;               // an LXW_ALIGN_VERTICAL_* value; 0 none
    bool wrap = false;
    int borders = 0;  // XlsxBorderSide bits, thin lines
    std::optional<uint32_t> borderColor;
    QString numberFormat;  // how a number cell shows its value ("0.00"); empty: the default

    // Equal looks give equal keys.
    using KeyType =
        std::tuple<QString, double, bool, int64_t, int64_t, int, int, bool, int, int64_t, QString>;
    KeyType Key() const;
};

// The formats of one workbook, one per look; they live as long as the workbook.
class XlsxFormats {
public:
    explicit XlsxFormats(lxw_workbook* book) : m_book(book) {}
    // The format of `look`; nullptr for the plain look (the writer's default).
    lxw_format* Of(const XlsxLook& look);

private:
    lxw_workbook* m_book;
    std::map<XlsxLook::KeyType, lxw_format*> m_formats;
};

// Writes a workbook to a temporary file in the folder of `path` by calling `write` with that
// file's name, then renames it over `path`. `write` must create and close the workbook and
// return whether everything went in. False, with the old file as it was and no temporary file
// left, on any failure (a folder as target, a folder that cannot be written).
bool SaveWorkbookAtomically(const QString& path, const std::function<bool(const QByteArray& file)>& write);
