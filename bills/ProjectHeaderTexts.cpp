#include "bills/ProjectHeaderTexts.h"

namespace {

// Field index (ProjectHeaderLabels order) and the cell label it goes under.
struct LabelledField {
    int field;
    const char16_t* label;
};

constexpr LabelledField kLabelledFields[] = {
    {1, u"项目地址:"},
    {3, u"居室户型:"},
    {2, u"客户姓名:"},
    {4, u"建筑面积:"},
};

}  // namespace

ProjectHeaderCellTexts ProjectHeaderTexts(const QString (&fields)[kProjectHeaderFieldCount]) {
    const QStringList values = ProjectHeaderValues(fields);
    ProjectHeaderCellTexts texts;
    texts.name = values[0];
    for (size_t i = 0; i < texts.fields.size(); ++i) {
        const LabelledField& f = kLabelledFields[i];
        const QString label = QString::fromUtf16(f.label);
        texts.fields[i] = {label, label + values[f.field]};
    }
    return texts;
}
