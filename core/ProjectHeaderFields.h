#pragma once

// The nine project header fields that a project file's head carries and the start page and the
// bill-list page hold: 项目名称, 项目地址, 客户姓名, 居室户型, 建筑面积, 项目编号, 编制人,
// 联系电话, 编制日期. A field that still holds its own label counts as empty.

#include <QStringList>

constexpr int kProjectHeaderFieldCount = 9;

// Positions of the fields that the bills show. The bills' 设计师 and 造价员 are kept in the head's
// writer and contact-phone fields, which no other screen fills and which the web export already
// reads from those two cells.
enum ProjectHeaderField : int {
    kHeaderName = 0,
    kHeaderAddress = 1,
    kHeaderCustomer = 2,
    kHeaderModel = 3,
    kHeaderArea = 4,
    kHeaderDesigner = 6,
    kHeaderCostClerk = 7,
};

// The labels, in field order.
const QStringList& ProjectHeaderLabels();

// The values to write: a field equal to its label gives an empty string; an empty name gives
// "新工程".
QStringList ProjectHeaderValues(const QString (&fields)[kProjectHeaderFieldCount]);

// Sets every field to its own label.
void ResetProjectHeaderFields(QString (&fields)[kProjectHeaderFieldCount]);

// A typed header value as a project file keeps it: every blank removed (the head holds none) and
// other white space at both ends trimmed, so what the bills show is what an open gives back.
QString HeadValueOf(QString typed);
