#include "core/TemplateFormat.h"

#include <cmath>

#include "core/XmlAttr.h"
#include "platform/Numbers.h"

namespace {

// The twelve coefficients and the constant of an amount line, in file order (height is written
// before DoorCount, unlike the record).
struct AmountNumber {
    QStringView attr;
    float QuantityFormula::*member;
};

constexpr AmountNumber kAmountNumbers[] = {
    {u"Area=", &QuantityFormula::Area},
    {u"LaterArea=", &QuantityFormula::LaterArea},
    {u"WindowArea=", &QuantityFormula::WindowArea},
    {u"DoorArea=", &QuantityFormula::DoorArea},
    {u"perimeter=", &QuantityFormula::perimeter},
    {u"WindowPerimeter=", &QuantityFormula::WindowPerimeter},
    {u"DoorPerimeter=", &QuantityFormula::DoorPerimeter},
    {u"length=", &QuantityFormula::length},
    {u"width=", &QuantityFormula::width},
    {u"DoorWidth=", &QuantityFormula::DoorWidth},
    {u"height=", &QuantityFormula::height},
    {u"DoorCount=", &QuantityFormula::DoorCount},
    {u"constant=", &QuantityFormula::constant},
};

// The numbers of the brand element after its unit, in file order.
struct PriceNumber {
    QStringView attr;
    float ConstructionItem::*member;
    int decimals;
    QStringView gap;  // blanks written before the attribute
};

constexpr PriceNumber kPriceNumbers[] = {
    {u"loss=", &ConstructionItem::loss, 2, u" "},
    {u"main=", &ConstructionItem::main, 3, u" "},
    {u"profit=", &ConstructionItem::profit, 2, u" "},
    {u"auxiliary=", &ConstructionItem::auxiliary, 3, u" "},
    {u"auxprofit=", &ConstructionItem::auxprofit, 2, u" "},
    {u"laborcost=", &ConstructionItem::laborcost, 3, u" "},
    {u"laborprofit=", &ConstructionItem::laborprofit, 2, u"  "},
};

struct MaterialText {
    QStringView attr;
    QString MaterialLine::*member;
};

constexpr MaterialText kMaterialTexts[] = {
    {u"kind=", &MaterialLine::kind},         {u"serial=", &MaterialLine::serial},
    {u"model=", &MaterialLine::model},       {u"classify=", &MaterialLine::classify},
    {u"unit=", &MaterialLine::unit},         {u"pack_unit=", &MaterialLine::pack_unit},
    {u"brand=", &MaterialLine::brand},       {u"desc=", &MaterialLine::desc},
    {u"goods_id=", &MaterialLine::goods_id}, {u"goods_id_type=", &MaterialLine::goods_id_type},
};

struct MaterialNumber {
    QStringView attr;
    float MaterialLine::*member;
};

constexpr MaterialNumber kMaterialNumbers[] = {
    {u"price=", &MaterialLine::price},
    {u"num=", &MaterialLine::num},
    {u"pack_num=", &MaterialLine::pack_num},
};

const QString kMainMaterialClass = QStringLiteral("主材");

// ---------------------------------------------------------------- reading

// End of the element that starts at `from`: its `closing` tag, or when that is missing before the
// next sibling (`nextOpening`) or `limit`, that sibling or the limit. Both searches stop at the
// next sibling, so reading a run of unclosed elements stays linear.
qsizetype RangeEnd(QStringView text, qsizetype from, qsizetype limit, QStringView closing,
                   QStringView nextOpening) {
    const QStringView range = text.first(limit);
    qsizetype end = range.indexOf(nextOpening, from + 1);
    if (end < 0) end = limit;
    const qsizetype close = range.first(end).indexOf(closing, from);
    return close >= 0 ? close : end;
}

// The room-type slot that an amount line's serial selects, or -1 when the serial is not an
// integer from 0 to 7.
int SlotOfSerial(float serial) {
    if (!(serial >= 0.0f && serial <= 7.0f) || std::floor(serial) != serial) return -1;
    return AmountSlotOfRoomType(static_cast<int>(serial));
}

QuantityFormula ReadAmountLine(QStringView element) {
    QuantityFormula line;
    line.serial = GetXmlAttrNumber(element, u"serial=");
    line.bDefault = GetXmlAttrNumber(element, u"bDefault=");
    line.RoomName = GetXmlAttrText(element, u"RoomName=");
    for (const AmountNumber& field : kAmountNumbers) line.*field.member = GetXmlAttrNumber(element, field.attr);
    if (line.RoomName.isEmpty() && SlotOfSerial(line.serial) > 0)
        line.RoomName = RoomTypeName(static_cast<int>(line.serial));
    return line;
}

// Amount lines are the amount elements before the brand element.
void ReadAmountLines(QStringView block, ConstructionItem& item) {
    qsizetype limit = block.indexOf(u"<brand");
    if (limit < 0) limit = block.size();
    const QStringView region = block.first(limit);
    qsizetype pos = region.indexOf(u"<amount");
    while (pos >= 0) {
        const qsizetype next = region.indexOf(u"<amount", pos + 1);
        const QStringView element = region.first(next < 0 ? region.size() : next);
        // Written self-closed; older files close it with a tag of its own.
        const qsizetype selfClosed = element.indexOf(u"/>", pos);
        const qsizetype closeTag = element.indexOf(u"</amount>", pos);
        qsizetype end = selfClosed;
        if (end < 0 || (closeTag >= 0 && closeTag < end)) end = closeTag;
        if (end < 0) break;
        const QuantityFormula line = ReadAmountLine(ElementView(region, pos, end));
        const int slot = SlotOfSerial(line.serial);
        if (slot >= 0) item.amountSlots[static_cast<size_t>(slot)] = static_cast<int>(item.amounts.size());
        item.amounts.append(line);
        pos = next;
    }
    const int defaultLine = item.amountSlots[0];
    item.currentAmount = defaultLine == kNoAmountLine ? QuantityFormula{} : item.amounts[defaultLine];
}

void ReadPrices(QStringView block, ConstructionItem& item) {
    const qsizetype pos = block.indexOf(u"<brand");
    if (pos < 0) return;
    const QStringView element = ElementView(block, pos, block.size());
    item.unit = GetXmlAttrText(element, u"unit=");
    for (const PriceNumber& field : kPriceNumbers) item.*field.member = GetXmlAttrNumber(element, field.attr);
}

MaterialLine ReadMaterial(QStringView element) {
    MaterialLine material;
    for (const MaterialText& field : kMaterialTexts) material.*field.member = GetXmlAttrText(element, field.attr);
    for (const MaterialNumber& field : kMaterialNumbers)
        material.*field.member = GetXmlAttrNumber(element, field.attr);
    material.name = GetXmlAttrText(element, element.contains(u"name=") ? u"name=" : u"id=");
    if (element.contains(u"bSelect=")) material.bSelect = TruncateToInt(GetXmlAttrNumber(element, u"bSelect="));
    return material;
}

void ReadMaterials(QStringView block, ConstructionItem& item) {
    qsizetype pos = block.indexOf(u"<mt");
    while (pos >= 0) {
        const MaterialLine material = ReadMaterial(ElementView(block, pos, block.size()));
        (material.classify == kMainMaterialClass ? item.mainMaterials : item.auxiliaryMaterials).append(material);
        pos = block.indexOf(u"<mt", pos + 3);
    }
}

LibraryItem ReadItem(QStringView block, const LibraryItem& projectFields) {
    LibraryItem item = projectFields;
    const QStringView tag = ElementView(block, 0, block.size());
    item.constructionId = GetXmlAttrText(tag, u"id=");
    item.name = GetXmlAttrText(tag, u"name=");
    item.desc = GetXmlAttrText(tag, u"desc=");
    ReadAmountLines(block, item);
    ReadPrices(block, item);
    ReadMaterials(block, item);
    return item;
}

void AddToRoomTypeLists(const LibraryItem& item, TemplateLibrary& library) {
    for (int display = 0; display < kRoomTypeCount; ++display) {
        const int line = item.amountSlots[static_cast<size_t>(display + 1)];
        if (line == kNoAmountLine) continue;
        LibraryItem copy = item;
        copy.currentAmount = item.amounts[line];
        library.roomTypeItems[static_cast<size_t>(display)].append(copy);
    }
}

// Reads the project element at `pos` and its items; returns where the next search starts.
qsizetype ReadProject(QStringView text, qsizetype pos, TemplateLibrary& library) {
    const qsizetype end = RangeEnd(text, pos, text.size(), u"</project>", u"<project");
    const QStringView tag = ElementView(text, pos, end);
    LibraryItem projectFields;
    projectFields.projectId = GetXmlAttrText(tag, u"id=");
    projectFields.projectName = GetXmlAttrText(tag, u"name=");
    projectFields.kind = GetXmlAttrText(tag, u"kind=");
    library.projects.append({projectFields.kind, projectFields.projectName});

    qsizetype itemPos = text.first(end).indexOf(u"<construction", pos);
    while (itemPos >= 0) {
        const qsizetype itemEnd = RangeEnd(text, itemPos, end, u"</construction>", u"<construction");
        const LibraryItem item = ReadItem(text.mid(itemPos, itemEnd - itemPos), projectFields);
        library.items.append(item);
        AddToRoomTypeLists(item, library);
        itemPos = text.first(end).indexOf(u"<construction", itemEnd);
    }
    return end;
}

QStringList ReadRoomNames(QStringView text, const QStringList& defaultRoomNames) {
    const qsizetype pos = text.indexOf(u"<room");
    if (pos < 0) return defaultRoomNames;
    const QStringView tag = ElementView(text, pos, text.size());
    QStringList names;
    for (int i = 1; i <= kRoomTypeCount; ++i) names.append(GetXmlAttrText(tag, QStringLiteral("name%1=").arg(i)));
    return names;
}

// ---------------------------------------------------------------- writing

void AppendFixed(QString& out, double value, int decimals) { out.append(FormatFixed(value, decimals)); }

void AppendTextAttr(QString& out, QStringView gap, QStringView attr, const QString& value) {
    out.append(gap);
    out.append(attr);
    out.append(u'"');
    AppendXmlEscaped(out, value);
    out.append(u'"');
}

void AppendNumberAttr(QString& out, QStringView gap, QStringView attr, double value, int decimals) {
    out.append(gap);
    out.append(attr);
    out.append(u'"');
    AppendFixed(out, value, decimals);
    out.append(u'"');
}

void WriteAmountLine(QString& out, const QuantityFormula& line) {
    out.append(u"      <amount");
    AppendNumberAttr(out, u" ", u"serial=", line.serial, 0);
    AppendNumberAttr(out, u" ", u"bDefault=", line.bDefault, 0);
    AppendTextAttr(out, u" ", u"RoomName=", line.RoomName);
    for (const AmountNumber& field : kAmountNumbers) AppendNumberAttr(out, u" ", field.attr, line.*field.member, 2);
    out.append(u"/>\n");
}

void WriteMaterial(QString& out, const MaterialLine& material, QStringView kind, TemplateLayout layout) {
    out.append(u"        <mt kind=\"");
    out.append(kind);
    out.append(u'"');
    AppendTextAttr(out, u" ", u"serial=", material.serial);
    AppendTextAttr(out, u" ", u"id=", material.name);
    AppendTextAttr(out, u" ", u"classify=", material.classify);
    AppendTextAttr(out, u" ", u"model=", material.model);
    AppendTextAttr(out, u" ", u"unit=", material.unit);
    AppendNumberAttr(out, u"  ", u"price=", material.price, 3);
    AppendNumberAttr(out, u" ", u"num=", material.num, 3);
    AppendTextAttr(out, u"  ", u"brand=", material.brand);
    AppendTextAttr(out, u" ", u"desc=", material.desc);
    if (layout == TemplateLayout::ProjectBlock) {
        out.append(u" bSelect=\"");
        out.append(QString::number(material.bSelect));
        out.append(u'"');
    }
    out.append(u"/>\n");
}

void WriteItem(QString& out, const LibraryItem& item, TemplateLayout layout) {
    out.append(u"    <construction");
    AppendTextAttr(out, u" ", u"name=", item.name);
    AppendTextAttr(out, u" ", u"desc=", item.desc);
    out.append(u">\n");
    for (const QuantityFormula& line : item.amounts) WriteAmountLine(out, line);
    out.append(u"      <brand");
    AppendTextAttr(out, u" ", u"unit=", item.unit);
    for (const PriceNumber& field : kPriceNumbers)
        AppendNumberAttr(out, field.gap, field.attr, item.*field.member, field.decimals);
    out.append(u">\n");
    for (const MaterialLine& material : item.auxiliaryMaterials) WriteMaterial(out, material, u"0", layout);
    for (const MaterialLine& material : item.mainMaterials) WriteMaterial(out, material, u"1", layout);
    out.append(u"      </brand>\n    </construction>\n");
}

QString WithoutLeadingSpace(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    return text.mid(i);
}

void WriteProjectOpen(QString& out, const LibraryItem& first) {
    out.append(u"  <project");
    AppendTextAttr(out, u" ", u"name=", WithoutLeadingSpace(first.projectName));
    AppendTextAttr(out, u" ", u"kind=", first.kind);
    out.append(u">\n");
}

void WriteRoomLine(QString& out, const QStringList& roomNames) {
    out.append(u"  <room");
    for (int i = 0; i < kRoomTypeCount; ++i)
        AppendTextAttr(out, u" ", QStringLiteral("name%1=").arg(i + 1), roomNames.value(i));
    out.append(u"/>\n");
}

}  // namespace

bool ParseTemplateText(const QString& rawText, const QStringList& defaultRoomNames, TemplateLibrary& library) {
    QString text = rawText;
    text.replace(u'\'', u'"');
    if (!text.contains(u"<project")) return false;

    TemplateLibrary read;
    const qsizetype ownerPos = text.indexOf(u"<PassWord");
    if (ownerPos >= 0) {
        read.hasOwner = true;
        read.owner = GetXmlAttrText(ElementView(text, ownerPos, text.size()), u"user=");
    }
    read.roomNames = ReadRoomNames(text, defaultRoomNames);
    qsizetype pos = text.indexOf(u"<project");
    while (pos >= 0) {
        const qsizetype end = ReadProject(text, pos, read);
        pos = text.indexOf(u"<project", end);
    }
    library = std::move(read);
    return true;
}

QString WriteTemplateText(const QList<LibraryItem>& items, const QStringList& roomNames, TemplateLayout layout,
                          const QString& owner) {
    QString out;
    out.reserve(1024 + items.size() * 2048);
    out.append(layout == TemplateLayout::File ? u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root>\n"
                                              : u"<fileTemplate><root>\n");
    if (!owner.isEmpty()) {
        out.append(u"  <PassWord");
        AppendTextAttr(out, u" ", u"user=", owner);
        out.append(u"/>\n");
    }
    WriteRoomLine(out, roomNames);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool newRun = i == 0 || items[i].projectName != items[i - 1].projectName;
        if (newRun) {
            if (i > 0) out.append(u"  </project>\n\n");
            WriteProjectOpen(out, items[i]);
        }
        WriteItem(out, items[i], layout);
    }
    out.append(u"  </project>\n</root>");
    if (layout == TemplateLayout::ProjectBlock) out.append(u"</fileTemplate>");
    return out;
}

QString ExtractFileTemplateBlock(const QString& projectText) {
    const QStringView open = u"<fileTemplate>";
    const qsizetype begin = projectText.indexOf(open);
    if (begin < 0) return {};
    const qsizetype from = begin + open.size();
    const qsizetype end = projectText.indexOf(u"</fileTemplate>", from);
    if (end < 0) return {};
    return WithoutLeadingSpace(projectText.mid(from, end - from));
}

bool IsCompleteTemplateText(const QString& text) {
    return text.contains(u"<project") && text.contains(u"</root>");
}

int FindItemByNames(const QList<LibraryItem>& items, const QString& kind, const QString& name) {
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].kind == kind && items[i].name == name) return static_cast<int>(i);
    return -1;
}
