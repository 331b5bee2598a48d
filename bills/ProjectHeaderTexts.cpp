/*
 * Translates between the project header kept in CAppData and the texts in a bill's header cells.
 * BillHeaderTexts goes outward, joining label and value; TypedHeaderValue takes the label off
 * typed text again, and SetHeaderValue stores a value. FieldOf ties both directions to the same
 * index in the stored header.
 */
#include "bills/ProjectHeaderTexts.h"

#include "core/CAppData.h"
#include "core/ProjectHeaderFields.h"

namespace {

// The head field a slot shows.
int FieldOf(HeaderSlot slot) {
    switch (slot) {
        case HeaderSlot::Name:
            return kHeaderName;
        case HeaderSlot::Address:
            return kHeaderAddress;
        case HeaderSlot::Customer:
            return kHeaderCustomer;
        case HeaderSlot::Model:
            return kHeaderModel;
        case HeaderSlot::Area:
            return kHeaderArea;
        case HeaderSlot::Designer:
            return kHeaderDesigner;
        case HeaderSlot::CostClerk:
            return kHeaderCostClerk;
    }
    return kHeaderName;
}

}  // namespace

QList<HeaderCellText> BillHeaderTexts(BillKind kind, const CAppData& data) {
    const QStringList values = ProjectHeaderValues(data.m_projectHeader);
    const QString& name = values[kHeaderName];
    QList<HeaderCellText> texts{{kBillNameRow, kBillTitleCol, name}, {kBillTitleRow, kBillTitleCol, name}};
    for (const BillHeaderCell& cell : BillHeaderCells(kind))
        texts.push_back({cell.row, cell.col, QString::fromUtf8(cell.label) + values[FieldOf(cell.slot)]});
    return texts;
}

QString TypedHeaderValue(const BillHeaderCell& cell, const QString& text) {
    const QString label = QString::fromUtf8(cell.label);
    QString value = text;
    if (!label.isEmpty()) {
        // The first occurrence is cut out wherever it stands, so text typed in front of the label
        // stays: "A项目地址:B" leaves "AB".
        const qsizetype at = value.indexOf(label);
        if (at >= 0) {
            value.remove(at, label.size());
        } else if (value.startsWith(label.chopped(1))) {
            // With the five-character label "项目地址:", four characters go from "项目地址翠湖" and "翠湖" is
            // left.
            value.remove(0, label.size() - 1);  // the colon alone was deleted
        }
    }
    return HeadValueOf(value);
}

bool SetHeaderValue(CAppData& data, HeaderSlot slot, const QString& value) {
    const int field = FieldOf(slot);
    const QString before = ProjectHeaderValues(data.m_projectHeader)[field];
    // An unset field stores its own label, not an empty text.
    data.m_projectHeader[field] = value.isEmpty() ? ProjectHeaderLabels()[field] : value;
    return ProjectHeaderValues(data.m_projectHeader)[field] != before;
}
