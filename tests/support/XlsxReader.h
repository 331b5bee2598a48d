#pragma once

// Reads back what a test wrote as .xlsx: members of the package (through unzip) and the first
// sheet's cells, merges, rows and columns, by plain pattern matching of the writer's XML.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>

// One member of a workbook (a zip file) as text; empty when it is missing.
QString XlsxMember(const QString& xlsx, const QString& name);
// The shared strings in index order, entities unescaped.
QStringList XlsxSharedStrings(const QString& xlsx);
// The text of sheet cell `ref` ("B2"): a shared string as it stands, a number as its format shows
// it ("¥322.00" for 322 under "¥"0.00); "<none>" for a missing cell, "<kind>" for a cell of
// another kind.
QString XlsxSheetCellText(const QString& xlsx, const QString& ref);
// Every cell of the first sheet that holds a value: address -> text as above.
std::map<QString, QString> XlsxSheetCells(const QString& xlsx);
// A number as a cell format of quoted texts, literal characters and one "0" or "0.00" shows it
// ("General" shows `raw` as it stands); a second section of the format shows negative numbers.
QString XlsxShownNumber(const QString& raw, const QString& format);
// Every number cell of the first sheet: address -> value.
std::map<QString, double> XlsxSheetNumbers(const QString& xlsx);
// The merged ranges of the first sheet ("A1:I2"), in file order.
QStringList XlsxMerges(const QString& xlsx);
// The names of the workbook's sheets.
QStringList XlsxSheetNames(const QString& xlsx);
// The start tag of sheet row `row` or column `col` (both from 1); empty when absent.
QString XlsxRowTag(const QString& xlsx, int row);
QString XlsxColTag(const QString& xlsx, int col);

// A cell as a spreadsheet library reads it: openpyxl under the system's Python, a reader that
// shares nothing with ours.
struct SpreadsheetCell {
    QString type;    // "n" a number, "s" text, or another openpyxl data type
    QVariant value;  // a double for a number
    QString format;  // the number format
};
// Every cell of the first sheet that holds a value; empty, with `error` set, when the reader could
// not run.
std::map<QString, SpreadsheetCell> OpenpyxlCells(const QString& xlsx, QString* error);
