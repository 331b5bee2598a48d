#pragma once

// Reads back what a test wrote as .xlsx: members of the package (through unzip) and the first
// sheet's cells, merges, rows and columns, by plain pattern matching of the writer's XML.

#include <QString>
#include <QStringList>
#include <map>

// One member of a workbook (a zip file) as text; empty when it is missing.
QString XlsxMember(const QString& xlsx, const QString& name);
// The shared strings in index order, entities unescaped.
QStringList XlsxSharedStrings(const QString& xlsx);
// The text of sheet cell `ref` ("B2") through the shared strings; "<none>" for a missing cell,
// "<kind>" for a cell of another kind than a shared string.
QString XlsxSheetCellText(const QString& xlsx, const QString& ref);
// Every cell of the first sheet that holds a value: address -> text as above.
std::map<QString, QString> XlsxSheetCells(const QString& xlsx);
// The merged ranges of the first sheet ("A1:I2"), in file order.
QStringList XlsxMerges(const QString& xlsx);
// The names of the workbook's sheets.
QStringList XlsxSheetNames(const QString& xlsx);
// The start tag of sheet row `row` or column `col` (both from 1); empty when absent.
QString XlsxRowTag(const QString& xlsx, int row);
QString XlsxColTag(const QString& xlsx, int col);
