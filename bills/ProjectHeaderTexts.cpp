#include "bills/ProjectHeaderTexts.h"

#include "core/CAppData.h"
#include "core/ProjectHeaderFields.h"

namespace {

// The head field a slot shows; -1 for the two values no head field holds.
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
        case HeaderSlot::CostClerk:
            break;
    }
    return -1;
}

QString* BillOnlyValue(CAppData& data, HeaderSlot slot) {
    return slot == HeaderSlot::Designer ? &data.m_billDesigner : &data.m_billCostClerk;
}

}  // namespace

QList<HeaderCellText> BillHeaderTexts(BillKind kind, const CAppData& data) {
    const QStringList values = ProjectHeaderValues(data.m_projectHeader);
    const QString& name = values[kHeaderName];
    QList<HeaderCellText> texts{{kBillNameRow, kBillTitleCol, name}, {kBillTitleRow, kBillTitleCol, name}};
    for (const BillHeaderCell& cell : BillHeaderCells(kind)) {
        const int field = FieldOf(cell.slot);
        const QString value = field >= 0                          ? values[field]
                              : cell.slot == HeaderSlot::Designer ? data.m_billDesigner
                                                                  : data.m_billCostClerk;
        texts.push_back({cell.row, cell.col, QString::fromUtf8(cell.label) + value});
    }
    return texts;
}

QString TypedHeaderValue(const BillHeaderCell& cell, const QString& text) {
    const QString label = QString::fromUtf8(cell.label);
    QString value = text;
    if (!label.isEmpty()) {
        const qsizetype at = value.indexOf(label);
        if (at >= 0) {
            value.remove(at, label.size());
        } else if (value.startsWith(label.chopped(1))) {
            value.remove(0, label.size() - 1);  // the colon alone was deleted
        }
    }
    return HeadValueOf(value);
}

bool SetHeaderValue(CAppData& data, HeaderSlot slot, const QString& value) {
    const int field = FieldOf(slot);
    if (field < 0) {
        QString& held = *BillOnlyValue(data, slot);
        if (held == value) return false;
        held = value;
        return true;
    }
    const QString before = ProjectHeaderValues(data.m_projectHeader)[field];
    data.m_projectHeader[field] = value.isEmpty() ? ProjectHeaderLabels()[field] : value;
    return ProjectHeaderValues(data.m_projectHeader)[field] != before;
}
