#include "core/TemplateFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/XmlAttr.h"
#include "platform/Numbers.h"
#include "platform/ReadLimits.h"
#include "platform/TextBuffer.h"

namespace {

// The twelve coefficients and the constant of an amount line, in file order (height is written
// before DoorCount, unlike the record).
struct AmountNumber {
    QStringView attr;
    double QuantityFormula::*member;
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
    double ConstructionItem::*member;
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

// The attributes of a material that map straight onto its fields (text or number).
struct MaterialField {
    QStringView attr;
    QString MaterialLine::*text;
    double MaterialLine::*number;
};

constexpr MaterialField kMaterialFields[] = {
    {u"kind=", &MaterialLine::kind, nullptr},
    {u"serial=", &MaterialLine::serial, nullptr},
    {u"model=", &MaterialLine::model, nullptr},
    {u"classify=", &MaterialLine::classify, nullptr},
    {u"unit=", &MaterialLine::unit, nullptr},
    {u"pack_unit=", &MaterialLine::pack_unit, nullptr},
    {u"price=", nullptr, &MaterialLine::price},
    {u"num=", nullptr, &MaterialLine::num},
    {u"pack_num=", nullptr, &MaterialLine::pack_num},
    {u"brand=", &MaterialLine::brand, nullptr},
    {u"desc=", &MaterialLine::desc, nullptr},
    {u"goods_id=", &MaterialLine::goods_id, nullptr},
    {u"goods_id_type=", &MaterialLine::goods_id_type, nullptr},
};

// The names an element reader looks up at once: `leading` ones, then those of a field table.
template <size_t Lead, typename Field, size_t Count>
constexpr std::array<QStringView, Lead + Count> AttrNames(std::array<QStringView, Lead> leading,
                                                          const Field (&fields)[Count]) {
    std::array<QStringView, Lead + Count> names{};
    for (size_t i = 0; i < Lead; ++i) names[i] = leading[i];
    for (size_t i = 0; i < Count; ++i) names[Lead + i] = fields[i].attr;
    return names;
}

enum AmountAttr { kAmountSerial, kAmountDefault, kAmountRoomName, kAmountFirstNumber };
constexpr auto kAmountAttrs = AttrNames<3>({u"serial=", u"bDefault=", u"RoomName="}, kAmountNumbers);
enum BrandAttr { kBrandUnit, kBrandFirstNumber };
constexpr auto kBrandAttrs = AttrNames<1>({u"unit="}, kPriceNumbers);
enum MaterialAttr { kMaterialName, kMaterialId, kMaterialSelect, kMaterialFirstField };
constexpr auto kMaterialAttrs = AttrNames<3>({u"name=", u"id=", u"bSelect="}, kMaterialFields);
static_assert(kMaterialAttrs.size() <= XmlAttrIndex::kMaxNames);

const QString kMainMaterialClass = QStringLiteral("主材");

// ---------------------------------------------------------------- reading

// Values that recur all over a library (units, classes, brands, room names) are read into one
// shared string each instead of one allocation per occurrence. A small direct-mapped table of
// recent values: a value that misses is simply read and takes the slot.
class TextCache {
public:
    TextCache() : m_slots(kSlotCount) {}

    QString Text(QStringView raw) {
        if (raw.isEmpty() || raw.size() > kMaxLength) return XmlValueText(raw);
        Slot& slot = m_slots[qHash(raw) % kSlotCount];
        if (slot.raw != raw) slot = {raw, XmlValueText(raw)};
        return slot.text;
    }

private:
    static constexpr qsizetype kMaxLength = 40;
    static constexpr size_t kSlotCount = 1024;
    struct Slot {
        QStringView raw;  // into the text being read, which outlives the cache
        QString text;
    };
    std::vector<Slot> m_slots;
};

// End of the element that starts at `from`: its `closing` tag, or when that is missing, the next
// sibling (`opening`) or `limit`. One pass over the element's tags, so reading a run of unclosed
// elements stays linear.
qsizetype RangeEnd(QStringView text, qsizetype from, qsizetype limit, QStringView closing,
                   QStringView opening) {
    const QStringView range = text.first(limit);
    for (qsizetype tag = FindText(range, u"<", from + 1); tag >= 0; tag = FindText(range, u"<", tag + 1)) {
        if (HasTextAt(range, tag, closing) || HasTextAt(range, tag, opening)) return tag;
    }
    return limit;
}

// Number of times `needle` occurs in `text` (without overlaps).
qsizetype CountText(QStringView text, QStringView needle) {
    qsizetype count = 0;
    for (qsizetype pos = FindText(text, needle); pos >= 0; pos = FindText(text, needle, pos + needle.size()))
        ++count;
    return count;
}

// What one walk over the tags of the whole text finds: the first owner line, and how many items
// there are at most. A large library does not fit in the cache; one pass over it instead of two.
struct TagSurvey {
    qsizetype ownerPos = -1;
    qsizetype itemTags = 0;
};

TagSurvey SurveyTags(QStringView text) {
    TagSurvey survey;
    for (qsizetype tag = FindText(text, u"<"); tag >= 0; tag = FindText(text, u"<", tag + 1)) {
        if (HasTextAt(text, tag, u"<construction"))
            ++survey.itemTags;
        else if (survey.ownerPos < 0 && HasTextAt(text, tag, u"<PassWord"))
            survey.ownerPos = tag;
    }
    return survey;
}

// The room-type slot that an amount line's serial selects, or -1 when the serial is not an
// integer from 0 to 7.
int SlotOfSerial(double serial) {
    if (!(serial >= 0.0 && serial <= 7.0) || std::floor(serial) != serial) return -1;
    return AmountSlotOfRoomType(static_cast<int>(serial));
}

QuantityFormula ReadAmountLine(QStringView element, TextCache& cache) {
    const XmlAttrIndex attrs(element, kAmountAttrs);
    QuantityFormula line;
    line.serial = attrs.Number(kAmountSerial);
    line.bDefault = attrs.Number(kAmountDefault);
    line.RoomName = cache.Text(attrs.RawValue(kAmountRoomName));
    int index = kAmountFirstNumber;
    for (const AmountNumber& field : kAmountNumbers) line.*field.member = attrs.Number(index++);
    if (line.RoomName.isEmpty() && SlotOfSerial(line.serial) > 0)
        line.RoomName = RoomTypeName(static_cast<int>(line.serial));
    return line;
}

// Amount lines are the amount elements before the brand element. False, with nothing read, when
// there are more than any real item has.
bool ReadAmountLines(QStringView block, qsizetype brandPos, ConstructionItem& item, TextCache& cache) {
    const QStringView region = block.first(brandPos < 0 ? block.size() : brandPos);
    qsizetype pos = FindText(region, u"<amount");
    if (pos >= 0) {
        const qsizetype count = CountText(region.sliced(pos), u"<amount");
        if (count > ReadLimits::kAmountLinesPerItem) return false;
        item.amounts.reserve(count);
    }
    while (pos >= 0) {
        const qsizetype next = FindText(region, u"<amount", pos + 1);
        const QStringView element = region.first(next < 0 ? region.size() : next);
        // Written self-closed; older files close it with a tag of its own.
        const qsizetype selfClosed = FindOutsideValues(element, u"/>", pos);
        const qsizetype closeTag = FindText(element, u"</amount>", pos);
        qsizetype end = selfClosed;
        if (end < 0 || (closeTag >= 0 && closeTag < end)) end = closeTag;
        if (end < 0) break;
        QuantityFormula line = ReadAmountLine(ElementView(region, pos, end), cache);
        const int slot = SlotOfSerial(line.serial);
        if (slot >= 0) item.amountSlots[static_cast<size_t>(slot)] = static_cast<int>(item.amounts.size());
        item.amounts.append(std::move(line));
        pos = next;
    }
    const int defaultLine = item.amountSlots[0];
    item.currentAmount = defaultLine == kNoAmountLine ? QuantityFormula{} : item.amounts[defaultLine];
    return true;
}

void ReadPrices(QStringView block, qsizetype pos, ConstructionItem& item, TextCache& cache) {
    if (pos < 0) return;
    const XmlAttrIndex attrs(ElementView(block, pos, block.size()), kBrandAttrs);
    item.unit = cache.Text(attrs.RawValue(kBrandUnit));
    int index = kBrandFirstNumber;
    for (const PriceNumber& field : kPriceNumbers) item.*field.member = attrs.Number(index++);
}

MaterialLine ReadMaterial(QStringView element, TextCache& cache) {
    const XmlAttrIndex attrs(element, kMaterialAttrs);
    MaterialLine material;
    int index = kMaterialFirstField;
    for (const MaterialField& field : kMaterialFields) {
        if (field.text != nullptr) material.*field.text = cache.Text(attrs.RawValue(index));
        if (field.number != nullptr) material.*field.number = attrs.Number(index);
        ++index;
    }
    material.name = cache.Text(attrs.RawValue(attrs.Has(kMaterialName) ? kMaterialName : kMaterialId));
    if (attrs.Has(kMaterialSelect)) material.bSelect = TruncateToInt(attrs.Number(kMaterialSelect));
    return material;
}

// False when the item has more materials than any real one.
bool ReadMaterials(QStringView block, ConstructionItem& item, TextCache& cache) {
    qsizetype pos = FindText(block, u"<mt");
    for (int count = 1; pos >= 0; ++count) {
        if (count > ReadLimits::kMaterialsPerItem) return false;
        MaterialLine material = ReadMaterial(ElementView(block, pos, block.size()), cache);
        QList<MaterialLine>& list =
            material.classify == kMainMaterialClass ? item.mainMaterials : item.auxiliaryMaterials;
        list.append(std::move(material));
        pos = FindText(block, u"<mt", pos + 3);
    }
    return true;
}

// `tooLarge` is set when the item holds more lines than any real one.
LibraryItem ReadItem(QStringView block, const LibraryItem& projectFields, TextCache& cache, bool& tooLarge) {
    LibraryItem item = projectFields;
    const QStringView tag = ElementView(block, 0, block.size());
    item.constructionId = GetXmlAttrText(tag, u"id=");
    item.name = GetXmlAttrText(tag, u"name=");
    item.desc = GetXmlAttrText(tag, u"desc=");
    const qsizetype brandPos = FindText(block, u"<brand");
    if (!ReadAmountLines(block, brandPos, item, cache)) tooLarge = true;
    ReadPrices(block, brandPos, item, cache);
    if (!ReadMaterials(block, item, cache)) tooLarge = true;
    return item;
}

// Each room type's list holds, in file order, a copy of every item with a line for that room
// type, the line made current. Counted first, so that each list is allocated once.
void FillRoomTypeLists(TemplateLibrary& library) {
    for (int display = 0; display < kRoomTypeCount; ++display) {
        const size_t slot = static_cast<size_t>(display + 1);
        QList<LibraryItem>& list = library.roomTypeItems[static_cast<size_t>(display)];
        list.reserve(std::count_if(
            library.items.cbegin(), library.items.cend(),
            [slot](const LibraryItem& item) { return item.amountSlots[slot] != kNoAmountLine; }));
        for (const LibraryItem& item : std::as_const(library.items)) {
            const int line = item.amountSlots[slot];
            if (line == kNoAmountLine) continue;
            list.append(item);
            list.last().currentAmount = item.amounts[line];
        }
    }
}

// What a library holds so far, against the limits no real one reaches.
struct ReadTotals {
    qsizetype materials = 0;
    qsizetype amountLines = 0;
    bool tooLarge = false;

    void Add(const LibraryItem& item) {
        materials += item.mainMaterials.size() + item.auxiliaryMaterials.size();
        amountLines += item.amounts.size();
        if (materials > ReadLimits::kMaterials || amountLines > ReadLimits::kAmountLines) tooLarge = true;
    }
};

// Reads the project element at `pos` and its items; returns where the next search starts.
// Reading stops at a count no real library reaches (`totals` then says so).
qsizetype ReadProject(QStringView text, qsizetype pos, TemplateLibrary& library, TextCache& cache,
                      ReadTotals& totals) {
    const qsizetype end = RangeEnd(text, pos, text.size(), u"</project>", u"<project");
    const QStringView tag = ElementView(text, pos, end);
    LibraryItem projectFields;
    projectFields.projectId = GetXmlAttrText(tag, u"id=");
    projectFields.projectName = GetXmlAttrText(tag, u"name=");
    projectFields.kind = GetXmlAttrText(tag, u"kind=");
    library.projects.append({projectFields.kind, projectFields.projectName});

    qsizetype itemPos = FindText(text.first(end), u"<construction", pos);
    while (itemPos >= 0 && !totals.tooLarge) {
        const qsizetype itemEnd = RangeEnd(text, itemPos, end, u"</construction>", u"<construction");
        library.items.append(
            ReadItem(text.mid(itemPos, itemEnd - itemPos), projectFields, cache, totals.tooLarge));
        totals.Add(library.items.last());
        itemPos = FindText(text.first(end), u"<construction", itemEnd);
    }
    return end;
}

QStringList ReadRoomNames(QStringView text, const QStringList& defaultRoomNames) {
    const qsizetype pos = FindText(text, u"<room");
    if (pos < 0) return defaultRoomNames;
    const QStringView tag = ElementView(text, pos, text.size());
    QStringList names;
    for (int i = 1; i <= kRoomTypeCount; ++i)
        names.append(GetXmlAttrText(tag, QStringLiteral("name%1=").arg(i)));
    return names;
}

// ---------------------------------------------------------------- writing

// The text being written, straight into one buffer: libraries of thousands of items are
// written at every project save, and many small appends or a final copy would cost more than
// the writing itself.
class TextOut {
public:
    explicit TextOut(qsizetype expectedSize) : m_text(expectedSize) {}

    void Put(QStringView text) { m_text.Append(text); }
    void Put(char16_t c) { m_text.Append(c); }

    void Escaped(QStringView value) {
        qsizetype plainFrom = 0;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QStringView entity = XmlEscapeAt(value, i, XmlQuoting::DoubleAndSingle);
            if (entity.isEmpty()) continue;
            Put(value.sliced(plainFrom, i - plainFrom));
            Put(entity);
            plainFrom = i + 1;
        }
        Put(value.sliced(plainFrom));
    }

    void TextAttr(QStringView gap, QStringView attr, QStringView value) {
        Put(gap);
        Put(attr);
        Put(u'"');
        Escaped(value);
        Put(u'"');
    }

    void NumberAttr(QStringView gap, QStringView attr, double value, int decimals) {
        Put(gap);
        Put(attr);
        Put(u'"');
        const XmlNumberText text(value, decimals);
        m_text.AppendAscii(text.begin(), text.end());
        Put(u'"');
    }

    QString Text() { return m_text.Take(); }

private:
    TextBuffer m_text;
};

void WriteAmountLine(TextOut& out, const QuantityFormula& line) {
    out.Put(u"      <amount");
    out.NumberAttr(u" ", u"serial=", line.serial, 0);
    out.NumberAttr(u" ", u"bDefault=", line.bDefault, 0);
    out.TextAttr(u" ", u"RoomName=", line.RoomName);
    for (const AmountNumber& field : kAmountNumbers) out.NumberAttr(u" ", field.attr, line.*field.member, 2);
    out.Put(u"/>\n");
}

void WriteMaterial(TextOut& out, const MaterialLine& material, QStringView kind, TemplateLayout layout) {
    out.Put(u"        <mt kind=\"");
    out.Put(kind);
    out.Put(u'"');
    out.TextAttr(u" ", u"serial=", material.serial);
    out.TextAttr(u" ", u"id=", material.name);
    out.TextAttr(u" ", u"classify=", material.classify);
    out.TextAttr(u" ", u"model=", material.model);
    out.TextAttr(u" ", u"unit=", material.unit);
    out.NumberAttr(u"  ", u"price=", material.price, 3);
    out.NumberAttr(u" ", u"num=", material.num, 3);
    out.TextAttr(u"  ", u"brand=", material.brand);
    out.TextAttr(u" ", u"desc=", material.desc);
    if (layout == TemplateLayout::ProjectBlock) {
        out.Put(u" bSelect=\"");
        out.Put(QString::number(material.bSelect));
        out.Put(u'"');
    }
    out.Put(u"/>\n");
}

void WriteItem(TextOut& out, const LibraryItem& item, TemplateLayout layout) {
    out.Put(u"    <construction");
    out.TextAttr(u" ", u"name=", item.name);
    out.TextAttr(u" ", u"desc=", item.desc);
    out.Put(u">\n");
    for (const QuantityFormula& line : item.amounts) WriteAmountLine(out, line);
    out.Put(u"      <brand");
    out.TextAttr(u" ", u"unit=", item.unit);
    for (const PriceNumber& field : kPriceNumbers)
        out.NumberAttr(field.gap, field.attr, item.*field.member, field.decimals);
    out.Put(u">\n");
    for (const MaterialLine& material : item.auxiliaryMaterials) WriteMaterial(out, material, u"0", layout);
    for (const MaterialLine& material : item.mainMaterials) WriteMaterial(out, material, u"1", layout);
    out.Put(u"      </brand>\n    </construction>\n");
}

QString WithoutLeadingSpace(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    return text.mid(i);
}

void WriteProjectOpen(TextOut& out, const LibraryItem& first) {
    out.Put(u"  <project");
    out.TextAttr(u" ", u"name=", WithoutLeadingSpace(first.projectName));
    out.TextAttr(u" ", u"kind=", first.kind);
    out.Put(u">\n");
}

void WriteRoomLine(TextOut& out, const QStringList& roomNames) {
    out.Put(u"  <room");
    for (int i = 0; i < kRoomTypeCount; ++i)
        out.TextAttr(u" ", QStringLiteral("name%1=").arg(i + 1), roomNames.value(i));
    out.Put(u"/>\n");
}

}  // namespace

bool ParseTemplateText(const QString& rawText, const QStringList& defaultRoomNames, TemplateLibrary& library,
                       bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    // Values may be quoted either way; the copy is made only when there is an apostrophe.
    QString text = rawText;
    if (rawText.contains(u'\'')) text.replace(u'\'', u'"');
    if (FindText(text, u"<project") < 0) return false;

    TemplateLibrary read;
    const TagSurvey survey = SurveyTags(text);
    ReadTotals totals;
    totals.tooLarge = survey.itemTags > ReadLimits::kLibraryItems;
    if (survey.ownerPos >= 0) {
        read.hasOwner = true;
        read.owner = GetXmlAttrText(ElementView(text, survey.ownerPos, text.size()), u"user=");
    }
    read.roomNames = ReadRoomNames(text, defaultRoomNames);
    // Every item starts with an item tag: counting them first allocates the list once.
    if (!totals.tooLarge) read.items.reserve(survey.itemTags);
    TextCache cache;
    qsizetype pos = FindText(text, u"<project");
    while (pos >= 0 && !totals.tooLarge) {
        if (read.projects.size() >= ReadLimits::kLibraryProjects) {
            totals.tooLarge = true;
            break;
        }
        const qsizetype end = ReadProject(text, pos, read, cache, totals);
        pos = FindText(text, u"<project", end);
    }
    if (totals.tooLarge) {
        if (tooLarge) *tooLarge = true;
        return false;
    }
    FillRoomTypeLists(read);
    library = std::move(read);
    return true;
}

QString WriteTemplateText(const QList<LibraryItem>& items, const QStringList& roomNames,
                          TemplateLayout layout, const QString& owner) {
    // Room for the whole text at once: growing a buffer of tens of megabytes copies it again.
    qsizetype expected = 1024;
    for (const LibraryItem& item : items)
        expected += 400 + 150 * item.amounts.size() +
                    250 * (item.auxiliaryMaterials.size() + item.mainMaterials.size());
    TextOut out(expected);
    out.Put(layout == TemplateLayout::File ? u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root>\n"
                                           : u"<fileTemplate><root>\n");
    if (!owner.isEmpty()) {
        out.Put(u"  <PassWord");
        out.TextAttr(u" ", u"user=", owner);
        out.Put(u"/>\n");
    }
    WriteRoomLine(out, roomNames);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool newRun = i == 0 || items[i].projectName != items[i - 1].projectName;
        if (newRun) {
            if (i > 0) out.Put(u"  </project>\n\n");
            WriteProjectOpen(out, items[i]);
        }
        WriteItem(out, items[i], layout);
    }
    out.Put(u"  </project>\n</root>");
    if (layout == TemplateLayout::ProjectBlock) out.Put(u"</fileTemplate>");
    return out.Text();
}

QString ExtractFileTemplateBlock(const QString& projectText) {
    const QStringView open = u"<fileTemplate>";
    const qsizetype begin = FindText(projectText, open);
    if (begin < 0) return {};
    const qsizetype from = begin + open.size();
    const qsizetype end = FindText(projectText, u"</fileTemplate>", from);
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
