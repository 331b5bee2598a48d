#pragma once

// The project header as the three bills show it and as the user types it into them. Every bill
// shows the project name in its hidden name cell (0, 1) and its visible title (1, 1), and each
// labelled header cell its label followed by its value ("项目地址:" and the address). A head
// field that still holds its own label counts as empty, and an empty name shows as "新工程"
// (ProjectHeaderValues). Headless: the bill-list page writes these texts and hands these edits on.

#include <QList>
#include <QString>

#include "table/BillHeaderCells.h"

class CAppData;

struct HeaderCellText {
    int row;
    int col;
    QString text;
};

// Every header text of one bill, from the project header in `data`.
QList<HeaderCellText> BillHeaderTexts(BillKind kind, const CAppData& data);

// The value that text typed into `cell` gives: the text after the cell's label (all of it when the
// label was typed over), as a project file keeps it (HeadValueOf).
QString TypedHeaderValue(const BillHeaderCell& cell, const QString& text);

// Makes `value` what `slot` holds in `data`; an empty value unsets a head field. True when the
// project's header changed (an unset field and an empty value are the same).
bool SetHeaderValue(CAppData& data, HeaderSlot slot, const QString& value);
