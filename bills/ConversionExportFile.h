#pragma once

// The export file of the detailed bill that the web service converts into a workbook
// (outputtemp.zov in the data folder): a fixed XML-like layout of the project header, the bill
// notes shown before and after the bill, and the project body as a project file holds it.
// Headless: it reads the detailed bill's grid model and the notes it is given.
//
// Values are escaped by the program's one rule for written values (core/XmlAttr); a file whose
// values need no escaping is byte for byte the fixed layout. Lines end in "\n" here; the text
// file writer turns them into CRLF and puts the byte-order mark in front.

#include <QList>
#include <QString>

#include "core/Records.h"

class GridModel;

// The file's name in the data folder.
inline constexpr char16_t kConversionExportFileName[] = u"outputtemp.zov";

// A header cell's value: trimmed at the left, without blanks, and only what follows its first
// ":" (all of it when it has none).
QString ExportHeaderValue(const QString& cellText);

// The head block: the eight header fields of the detailed bill.
void AppendExportHead(QString& xml, const GridModel& detailBill);
// The notes groups shown before the bill (site not 0) and after it (site 0), each between its
// pair of tags, which stand even when no group is shown.
void AppendNotesBefore(QString& xml, const QList<DescriptionGroup>& groups);
void AppendNotesAfter(QString& xml, const QList<DescriptionGroup>& groups);

// The whole file text: declaration, version, current template, head, notes before, `body` as
// given, notes after, end of root.
QString BuildConversionExportText(const GridModel& detailBill, const QList<DescriptionGroup>& groups,
                                  int currentTemplate, const QString& body);
