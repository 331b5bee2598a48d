#include "table/RoomInput.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

// Measuring mode "length x width" of a room record.
constexpr int kLengthTimesWidth = 1;

QDoubleSpinBox* MeasureBox(QWidget* parent, double value) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0, 999);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" 米"));
    box->setValue(value);
    return box;
}

}  // namespace

RoomGeometry MeasuredRoom(const QString& name, float length, float width, float height, int kind) {
    RoomGeometry room;
    room.name = name;
    room.length = length;
    room.width = width;
    room.height = height;
    room.checkType = kLengthTimesWidth;
    room.roomType = kind;
    MeasureRoom(room);
    return room;
}

std::optional<RoomInput> RunRoomInputDialog(QWidget* parent, const RoomGeometry& room,
                                            const RoomGeometry* existingRoom) {
    const QString& name = room.name;
    const int kind = room.roomType;
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("房间"));
    auto* form = new QFormLayout(&dialog);
    auto* nameEdit = new QLineEdit(name, &dialog);
    auto* length = MeasureBox(&dialog, 4);
    auto* width = MeasureBox(&dialog, 3);
    auto* height = MeasureBox(&dialog, 2.65);
    auto* defaults = new QCheckBox(QStringLiteral("添加默认施工项"), &dialog);
    defaults->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(QStringLiteral("名称"), nameEdit);
    form->addRow(QStringLiteral("长"), length);
    form->addRow(QStringLiteral("宽"), width);
    form->addRow(QStringLiteral("高"), height);
    form->addRow(defaults);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;

    const QString chosenName = nameEdit->text().trimmed().isEmpty() ? name : nameEdit->text().trimmed();
    RoomInput input;
    input.geometry =
        MeasuredRoom(chosenName, static_cast<float>(length->value()), static_cast<float>(width->value()),
                     static_cast<float>(height->value()), kind);
    input.addDefaults = defaults->isChecked();
    input.changed = existingRoom != nullptr;
    return input;
}
