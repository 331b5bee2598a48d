#pragma once

// The bill notes file (DetailListDesc.xml): groups of note lines that the bills print.
//
//   <?xml version="1.0" encoding="UTF-8" ?>
//   <root>
//     <construction bShow="1" site="0" name="工程说明">
//       <Desc content="..."/>
//     </construction>
//   </root>

#include <QList>
#include <QString>

#include "core/Records.h"

// One group per construction element, in file order; bShow and site truncated to integers,
// the content of each Desc element as a line. Apostrophes do not quote values here. Text beyond a
// count limit of ReadLimits gives no groups and sets `tooLarge` when given.
QList<DescriptionGroup> ParseBillNotes(const QString& text, bool* tooLarge = nullptr);
