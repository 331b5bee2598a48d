// Hostile values written into a template and read back: every text field comes back exactly,
// and the numbers next to it are not disturbed. The input is split at byte 0x01 into the values.
#include "core/Records.h"
#include "core/TemplateFormat.h"
#include "tests/fuzz/FuzzSupport.h"

// Builds one item with one amount line and one main material, writes it in both layouts and
// compares what is read back field by field.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Splitting an empty text still gives one part, so the modulo in field() has no zero divisor.
    const QStringList parts = FuzzText(data, size).split(QChar(1));
    int next = 0;
    // The parts are reused in turn: with two parts a and b, successive calls give a, b, a. A short
    // input thus still fills every field.
    const auto field = [&] { return parts.value(next++ % parts.size()); };

    LibraryItem item;
    item.projectName = field().trimmed() + QStringLiteral("p");  // written without leading blanks
    item.kind = field();
    item.name = field();
    item.desc = field();
    item.unit = field();
    // This and the other fractions used here, such as 0.25 and 12.5, are exact in binary, so the
    // checks may compare them with ==.
    item.main = 7.5;
    item.laborprofit = 0.25;
    QuantityFormula line;
    line.serial = 1;
    line.RoomName = field() + QStringLiteral("r");  // an empty name would read as the default
    line.Area = 2.5;
    item.amounts.append(line);
    MaterialLine material;
    material.kind = QStringLiteral("1");
    material.serial = field();
    material.name = field();
    material.classify = QStringLiteral("主材");
    material.model = field();
    material.unit = field();
    material.price = 12.5;
    material.num = 3;
    material.brand = field();
    material.desc = field();
    material.bSelect = 0;
    item.mainMaterials.append(material);
    QStringList roomNames;
    for (int i = 0; i < kRoomTypeCount; ++i) roomNames.append(field());
    const QString owner = field() + QStringLiteral("o");

    for (const TemplateLayout layout : {TemplateLayout::File, TemplateLayout::ProjectBlock}) {
        QString text = WriteTemplateText({item}, roomNames, layout, owner);
        // The text put in front makes the block start somewhere other than at position 0, so the
        // extraction has to find it.
        if (layout == TemplateLayout::ProjectBlock)
            text = ExtractFileTemplateBlock(QStringLiteral("<x>") + text);
        TemplateLibrary read;
        // No room names are passed in, so the names compared below must have come from the text
        // itself.
        FUZZ_CHECK(ParseTemplateText(text, {}, read));
        FUZZ_CHECK(read.owner == owner);
        FUZZ_CHECK(read.roomNames == roomNames);
        FUZZ_CHECK(read.items.size() == 1);
        const LibraryItem& back = read.items[0];
        FUZZ_CHECK(back.projectName == item.projectName && back.kind == item.kind);
        FUZZ_CHECK(back.name == item.name && back.desc == item.desc && back.unit == item.unit);
        FUZZ_CHECK(back.main == item.main && back.laborprofit == item.laborprofit);
        FUZZ_CHECK(back.amounts.size() == 1);
        FUZZ_CHECK(back.amounts[0].RoomName == line.RoomName && back.amounts[0].Area == line.Area);
        FUZZ_CHECK(back.amounts[0].serial == 1);
        FUZZ_CHECK(back.mainMaterials.size() == 1 && back.auxiliaryMaterials.isEmpty());
        const MaterialLine& m = back.mainMaterials[0];
        FUZZ_CHECK(m.serial == material.serial && m.name == material.name && m.model == material.model);
        FUZZ_CHECK(m.unit == material.unit && m.brand == material.brand && m.desc == material.desc);
        FUZZ_CHECK(m.price == material.price && m.num == material.num);
        // The cleared selection is checked for the project block alone; for the file layout
        // nothing is required of it.
        if (layout == TemplateLayout::ProjectBlock) FUZZ_CHECK(m.bSelect == 0);
    }
    return 0;
}
