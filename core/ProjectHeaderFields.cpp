/*
 * Converts project header fields between the pages' form, where an untouched field holds its own
 * label, and the values to write. Labels, fields and values share one order, so an index names the
 * same field in each.
 */
#include "core/ProjectHeaderFields.h"

const QStringList& ProjectHeaderLabels() {
    static const QStringList labels = {
        QStringLiteral("项目名称"), QStringLiteral("项目地址"), QStringLiteral("客户姓名"),
        QStringLiteral("居室户型"), QStringLiteral("建筑面积"), QStringLiteral("项目编号"),
        QStringLiteral("编制人"),   QStringLiteral("联系电话"), QStringLiteral("编制日期"),
    };
    return labels;
}

QStringList ProjectHeaderValues(const QString (&fields)[kProjectHeaderFieldCount]) {
    QStringList values;
    for (int i = 0; i < kProjectHeaderFieldCount; ++i)
        values << (fields[i] == ProjectHeaderLabels()[i] ? QString() : fields[i]);
    if (values[0].isEmpty()) values[0] = QStringLiteral("新工程");
    return values;
}

void ResetProjectHeaderFields(QString (&fields)[kProjectHeaderFieldCount]) {
    for (int i = 0; i < kProjectHeaderFieldCount; ++i) fields[i] = ProjectHeaderLabels()[i];
}

// Blanks go from inside the text too, while a tab between words stays.
QString HeadValueOf(QString typed) { return typed.remove(u' ').trimmed(); }
