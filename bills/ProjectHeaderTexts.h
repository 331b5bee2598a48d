#pragma once

// The texts that the project header fields put into the bills' header cells: the project name
// for the hidden name cell (0, 1) and the four labelled fields "项目地址:", "居室户型:",
// "客户姓名:" and "建筑面积:" followed by their values. A field that still holds its own label
// counts as empty, and an empty name becomes "新工程" (ProjectHeaderValues). Headless.

#include <QString>
#include <array>

#include "core/ProjectHeaderFields.h"

struct ProjectHeaderCellText {
    QString label;  // the header cell's label with its colon, as the header-cell table names it
    QString text;   // the label followed by the value
};

struct ProjectHeaderCellTexts {
    QString name;
    std::array<ProjectHeaderCellText, 4> fields;  // address, house type, customer, floor area
};

ProjectHeaderCellTexts ProjectHeaderTexts(const QString (&fields)[kProjectHeaderFieldCount]);
