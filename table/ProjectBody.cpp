#include "table/ProjectBody.h"

#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/CAppData.h"
#include "core/XmlAttr.h"
#include "platform/Numbers.h"
#include "platform/ParallelPieces.h"
#include "platform/ReadLimits.h"
#include "table/TableRowList.h"

namespace {

// ---- writing ------------------------------------------------------------------------------------

void Attr(QString& out, QStringView name, QStringView value) {
    out += u' ';
    out += name;
    out += u"=\"";
    AppendXmlEscaped(out, value);
    out += u'"';
}

// A quantity or price the table computed with more digits than the layout's is written with
// them: otherwise it would come back different and price its row anew.
void WriteNumber(QString& out, QStringView name, const XmlNumberText& text) {
    out += u' ';
    out += name;
    out += u"=\"";
    out += text.View();
    out += u'"';
}

void NumberAttr(QString& out, QStringView name, double value, int decimals, bool percent = false) {
    WriteNumber(out, name, XmlNumberText(value, decimals, percent));
}

void ElementText(QString& out, QStringView tag, QStringView value) {
    out += u"\n<";
    out += tag;
    out += u'>';
    AppendXmlEscaped(out, value);
    out += u"</";
    out += tag;
    out += u'>';
}

void WriteOpening(QString& out, QStringView element, QStringView nameAttr, const Opening& opening) {
    out += u"\n           <";
    out += element;
    Attr(out, nameAttr, opening.name);
    NumberAttr(out, u"long", opening.width, 2);
    NumberAttr(out, u"width", opening.height, 2);
    out += u" />";
}

// A room measured by its area alone carries that area in its length and width. Older files split
// it with two decimals, and their product rounded to whole square metres is the area. Written
// finer than two decimals, they tell the reader that their product is the area to the hundredth.
constexpr int kFineSplitDecimals = 6;

// Digits after the decimal point of a number as written.
qsizetype DecimalsOf(QStringView written) {
    const qsizetype point = written.indexOf(u'.');
    if (point < 0) return 0;
    qsizetype digits = 0;
    while (point + 1 + digits < written.size() && written[point + 1 + digits].isDigit()) ++digits;
    return digits;
}

double AreaOfTypedRoom(double length, double width, QStringView lengthText, QStringView widthText) {
    if (DecimalsOf(lengthText) > 2 || DecimalsOf(widthText) > 2)
        return RoundToHundredths(static_cast<double>(length) * static_cast<double>(width));
    return std::round(length * width);
}

void WriteRoom(QString& out, const RoomGeometry& room) {
    out += u"\n      <room";
    Attr(out, u"name", room.name);
    XmlNumberText length(room.length, 2);
    XmlNumberText width(room.width, 2);
    // A split that would read back as another area is written finely: the area is the one typed.
    if (room.checkType == kRoomAreaTyped &&
        AreaOfTypedRoom(room.length, room.width, length.ToString(), width.ToString()) != room.area) {
        length = XmlNumberText(room.length, kFineSplitDecimals);
        width = XmlNumberText(room.width, kFineSplitDecimals);
    }
    WriteNumber(out, u"long", length);
    WriteNumber(out, u"width", width);
    NumberAttr(out, u"height", room.height, 2);
    out += u" checkType=\"";
    out += FormatInt(room.checkType);
    out += u"\">";
    for (const Opening& door : room.doors) WriteOpening(out, u"door", u"doorName", door);
    for (const Opening& window : room.windows) WriteOpening(out, u"window", u"windowName", window);
}

void WriteMaterial(QString& out, const MaterialLine& m, QStringView kind) {
    out += u"\n             <mt kind=\"";
    out += kind;
    out += u'"';
    Attr(out, u"serial", m.serial);
    Attr(out, u"id", m.name);
    Attr(out, u"classify", m.classify);
    Attr(out, u"model", m.model);
    Attr(out, u"unit", m.unit);
    Attr(out, u"pack_unit", m.pack_unit);
    NumberAttr(out, u"price", m.price, 6);
    NumberAttr(out, u"num", m.num, 6);
    NumberAttr(out, u"pack_num", m.pack_num, 6);
    Attr(out, u"brand", m.brand);
    Attr(out, u"desc", m.desc);
    out += u" />";
}

void WriteConstruction(QString& out, const ConstructionItem& item) {
    out += u"\n         <construction";
    Attr(out, u"name", item.name);
    Attr(out, u"desc", item.desc);
    Attr(out, u"kind", item.kind);
    out += u">\n           <brand";
    Attr(out, u"unit", item.unit);
    NumberAttr(out, u"num", item.num, 3);
    out += u' ';  // two blanks before loss
    NumberAttr(out, u"loss", item.loss, 2, true);
    NumberAttr(out, u"main", item.main, 3);
    NumberAttr(out, u"profit", item.profit, 2, true);
    NumberAttr(out, u"auxiliary", item.auxiliary, 3);
    NumberAttr(out, u"auxprofit", item.auxprofit, 2, true);
    NumberAttr(out, u"laborcost", item.laborcost, 3);
    NumberAttr(out, u"laborprofit", item.laborprofit, 2, true);
    out += u'>';
    for (const MaterialLine& m : item.auxiliaryMaterials) WriteMaterial(out, m, u"0");
    for (const MaterialLine& m : item.mainMaterials) WriteMaterial(out, m, u"1");
    out += u"\n           </brand>\n         </construction>";
}

// ---- reading ------------------------------------------------------------------------------------

// Position of the element `open` ("<room") at or after `from`, or -1: the name must end there, so
// "<room" does not match "<rooms>".
qsizetype FindTag(QStringView text, QStringView open, qsizetype from = 0) {
    for (qsizetype p = FindText(text, open, from); p >= 0; p = FindText(text, open, p + 1)) {
        const qsizetype after = p + open.size();
        if (after >= text.size()) return p;
        const QChar c = text[after];
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.') return p;
    }
    return -1;
}

// A number of a file: one that is not finite or beyond any measure or price (10^7) reads as 0 and
// marks the text as damaged.
double FileNumber(const XmlAttrIndex& index, int name, bool& damaged) {
    if (!index.Has(name)) return 0;
    QStringView raw = index.RawValue(name).trimmed();
    if (raw.startsWith(u'-') || raw.startsWith(u'+')) raw = raw.sliced(1);
    // Nearly every value starts with a digit: the letters are compared only when one could follow.
    const char16_t lead = raw.isEmpty() ? u'0' : (raw.front().unicode() | 0x20);
    if ((lead == u'n' || lead == u'i') &&
        (raw.startsWith(u"nan", Qt::CaseInsensitive) || raw.startsWith(u"inf", Qt::CaseInsensitive))) {
        damaged = true;
        return 0;
    }
    const double value = index.Number(name);
    if (!std::isfinite(value) || std::fabs(value) > 1e7) {
        damaged = true;
        return 0;
    }
    return value;
}

// End of the element of kind `open` that starts at `pos`: just past its `close` tag, or, when the
// tag is missing or comes only after the next element of the kind or past `limit`, the next
// element's start (or `limit`); `damaged` says so.
qsizetype ElementEnd(QStringView text, qsizetype pos, QStringView open, QStringView close, qsizetype limit,
                     bool& damaged) {
    // Searches stay within the element's reach, so a file of many unclosed elements reads in
    // linear time.
    const QStringView reach = text.first(limit);
    qsizetype next = FindTag(reach, open, pos + open.size());
    if (next < 0) next = limit;
    const qsizetype closeAt = FindText(text.first(next), close, pos + open.size());
    if (closeAt >= 0) return closeAt + close.size();
    damaged = true;
    return next;
}

constexpr QStringView kRoomNames[] = {u"name=", u"long=", u"width=", u"height=", u"checkType="};
constexpr QStringView kOpeningNames[] = {u"long=", u"width="};
constexpr QStringView kConstructionNames[] = {u"name=", u"desc=", u"kind="};
constexpr QStringView kBrandNames[] = {u"unit=",      u"num=",       u"loss=",
                                       u"main=",      u"profit=",    u"auxiliary=",
                                       u"auxprofit=", u"laborcost=", u"laborprofit="};
constexpr QStringView kMaterialNames[] = {u"kind=",     u"serial=", u"name=",      u"id=",    u"classify=",
                                          u"model=",    u"unit=",   u"pack_unit=", u"price=", u"num=",
                                          u"pack_num=", u"brand=",  u"desc="};

// False when the room holds more openings of the kind than any real room.
bool ReadOpenings(QStringView text, qsizetype from, qsizetype to, QStringView element, QStringView nameAttr,
                  const QString& defaultName, QList<Opening>& out, bool& damaged) {
    int counter = 0;
    const QStringView nameWithEq[] = {nameAttr};
    const QStringView reach = text.first(to);
    for (qsizetype p = FindTag(reach, element, from); p >= 0;
         p = FindTag(reach, element, p + element.size())) {
        const QStringView tag = ElementView(text, p, to);
        if (out.size() >= ReadLimits::kOpeningsPerRoom) return false;
        const XmlAttrIndex named(tag, nameWithEq);
        const XmlAttrIndex values(tag, kOpeningNames);
        const QString name = named.Has(0) ? named.Text(0) : defaultName.arg(++counter);
        out.push_back(OpeningOfSize(FileNumber(values, 0, damaged), FileNumber(values, 1, damaged), name));
    }
    return true;
}

// A budget repeats the same names, units and material texts over thousands of rows: each distinct
// text read is kept once and shared by every row (and grid cell) that shows it. Pieces of a body
// read at once keep a table each: one shared table would have every thread count references on
// the same strings, and that contention costs more than reading alone. A text is then kept once
// per piece, at most kMostPieces times.
class TextPool {
public:
    // The text of a raw (still escaped) value. A value met before costs no allocation: it is
    // looked up as it stands in the file.
    QString Text(QStringView raw) {
        if (raw.isEmpty()) return raw.toString();
        if (raw.contains(u'&')) return Shared(XmlValueText(raw));
        const auto found = m_texts.find(raw);
        if (found != m_texts.end()) return found->second;
        return Keep(raw.toString());
    }

private:
    QString Shared(QString text) {
        const auto found = m_texts.find(QStringView(text));
        return found != m_texts.end() ? found->second : Keep(std::move(text));
    }
    // The key views the kept copy's characters, which stay put while the table holds it.
    QString Keep(QString text) {
        m_texts.emplace(QStringView(text), text);
        return text;
    }

    struct Hash {
        size_t operator()(QStringView text) const { return qHash(text); }
    };
    std::unordered_map<QStringView, QString, Hash> m_texts;
};

MaterialLine ReadMaterial(QStringView tag, TextPool& pool, bool& damaged) {
    const XmlAttrIndex a(tag, kMaterialNames);
    MaterialLine m;
    m.kind = pool.Text(a.RawValue(0));
    m.serial = pool.Text(a.RawValue(1));
    m.name = pool.Text(a.RawValue(a.Has(2) ? 2 : 3));
    m.classify = pool.Text(a.RawValue(4));
    m.model = pool.Text(a.RawValue(5));
    m.unit = pool.Text(a.RawValue(6));
    m.pack_unit = pool.Text(a.RawValue(7));
    m.price = FileNumber(a, 8, damaged);
    m.num = FileNumber(a, 9, damaged);
    m.pack_num = FileNumber(a, 10, damaged);
    m.brand = pool.Text(a.RawValue(11));
    m.desc = pool.Text(a.RawValue(12));
    return m;
}

// `tooLarge` is set when the construction holds more materials than any real one.
ConstructionItem ReadConstruction(QStringView text, qsizetype pos, qsizetype end, TextPool& pool,
                                  bool& damaged, bool& tooLarge) {
    ConstructionItem item;
    const XmlAttrIndex c(ElementView(text, pos, end), kConstructionNames);
    item.name = pool.Text(c.RawValue(0));
    item.desc = pool.Text(c.RawValue(1));
    item.kind = pool.Text(c.RawValue(2));
    const QStringView reach = text.first(end);
    const qsizetype brandAt = FindTag(reach, u"<brand", pos);
    if (brandAt >= 0) {
        const XmlAttrIndex b(ElementView(text, brandAt, end), kBrandNames);
        item.unit = pool.Text(b.RawValue(0));
        item.num = FileNumber(b, 1, damaged);
        item.loss = FileNumber(b, 2, damaged);
        item.main = FileNumber(b, 3, damaged);
        item.profit = FileNumber(b, 4, damaged);
        item.auxiliary = FileNumber(b, 5, damaged);
        item.auxprofit = FileNumber(b, 6, damaged);
        item.laborcost = FileNumber(b, 7, damaged);
        item.laborprofit = FileNumber(b, 8, damaged);
    }
    int materials = 0;
    for (qsizetype m = FindTag(reach, u"<mt", pos); m >= 0; m = FindTag(reach, u"<mt", m + 3)) {
        if (++materials > ReadLimits::kMaterialsPerItem) {
            tooLarge = true;
            break;
        }
        MaterialLine line = ReadMaterial(ElementView(text, m, end), pool, damaged);
        (line.classify == u"主材" ? item.mainMaterials : item.auxiliaryMaterials).push_back(std::move(line));
    }
    return item;
}

void ReadBoxAndRates(QStringView text, ProjectBody& body) {
    const qsizetype box = FindTag(text, u"<5g", 0);
    if (box >= 0) {
        const QStringView names[] = {u"bCheck="};
        body.hasHardwareBox = true;
        body.hardwareChecked = XmlAttrIndex(ElementView(text, box, text.size()), names).Text(0) == u"1";
    }
    const qsizetype rate = FindTag(text, u"<rate", 0);
    if (rate >= 0) {
        const QStringView names[] = {u"Profit=", u"Loss="};
        const XmlAttrIndex a(ElementView(text, rate, text.size()), names);
        body.hasRates = true;
        body.profitRate = a.Text(0);
        body.lossRate = a.Text(1);
    }
}

// The room's tag measured with its doors and windows; a room measured by its area alone takes its
// area as AreaOfTypedRoom gives it.
void MeasureReadRoom(RoomGeometry& room, QStringView tag) {
    MeasureRoom(room);
    if (room.checkType != kRoomAreaTyped) return;
    const XmlAttrIndex a(tag, kRoomNames);
    room.area = AreaOfTypedRoom(room.length, room.width, a.RawValue(1), a.RawValue(2));
}

RoomGeometry ReadRoomTag(QStringView tag, bool& damaged) {
    const XmlAttrIndex a(tag, kRoomNames);
    RoomGeometry room;
    room.name = a.Text(0);
    room.length = FileNumber(a, 1, damaged);
    room.width = FileNumber(a, 2, damaged);
    room.height = FileNumber(a, 3, damaged);
    room.checkType = TruncateToInt(static_cast<double>(FileNumber(a, 4, damaged)));
    return room;
}

// Bodies below this many characters (a few hundred rows) are read on the calling thread alone.
constexpr qsizetype kMinBodyPiece = 64 * 1024;

// The file-wide counts of a reading against ReadLimits: Add* returns false once a limit is passed.
class FileCounts {
public:
    bool AddOpenings(qsizetype n) { return (m_openings += n) <= ReadLimits::kOpenings; }
    bool AddMaterials(qsizetype n) { return (m_materials += n) <= ReadLimits::kMaterials; }
    bool AddRow() { return ++m_rows <= ReadLimits::kRows; }
    bool Passed() const { return false; }

private:
    qsizetype m_openings = 0;
    qsizetype m_materials = 0;
    qsizetype m_rows = 0;
};

// The same counts summed over pieces read at once: a sum past a limit is past it for the whole
// file too, and every piece stops then.
class SharedFileCounts {
public:
    bool AddOpenings(qsizetype n) { return Add(m_openings, n, ReadLimits::kOpenings); }
    bool AddMaterials(qsizetype n) { return Add(m_materials, n, ReadLimits::kMaterials); }
    bool AddRow() { return Add(m_rows, 1, ReadLimits::kRows); }
    bool Passed() const { return m_passed.load(std::memory_order_relaxed); }

private:
    bool Add(std::atomic<qsizetype>& count, qsizetype n, qsizetype limit) {
        if (count.fetch_add(n, std::memory_order_relaxed) + n <= limit) return true;
        m_passed.store(true, std::memory_order_relaxed);
        return false;
    }

    std::atomic<qsizetype> m_openings{0};
    std::atomic<qsizetype> m_materials{0};
    std::atomic<qsizetype> m_rows{0};
    std::atomic<bool> m_passed{false};
};

// Counts a row read, the one that passes the limit too.
template <typename Counts>
bool AddRow(Counts& counts, ProjectBody& body) {
    ++body.rowCount;
    return counts.AddRow();
}

// Reads the rooms that begin at or after `from` and before `to` into `body` (rooms, rowCount,
// damaged); at a count limit it sets tooLarge and stops.
template <typename Counts>
void ReadRooms(QStringView text, qsizetype from, qsizetype to, TextPool& pool, Counts& counts,
               ProjectBody& body) {
    const qsizetype size = text.size();
    for (qsizetype pos = FindTag(text, u"<room", from); pos >= 0 && pos < to;) {
        if (counts.Passed()) {
            body.tooLarge = true;
            return;
        }
        const qsizetype roomEnd = ElementEnd(text, pos, u"<room", u"</room>", size, body.damaged);
        ProjectRoom room;
        const QStringView roomTag = ElementView(text, pos, roomEnd);
        room.geometry = ReadRoomTag(roomTag, body.damaged);
        const bool openingsFit = ReadOpenings(text, pos, roomEnd, u"<door", u"doorName=",
                                              QStringLiteral("门%1"), room.geometry.doors, body.damaged) &&
                                 ReadOpenings(text, pos, roomEnd, u"<window", u"windowName=",
                                              QStringLiteral("窗%1"), room.geometry.windows, body.damaged);
        MeasureReadRoom(room.geometry, roomTag);
        if (!openingsFit || !counts.AddOpenings(room.geometry.doors.size() + room.geometry.windows.size()) ||
            !AddRow(counts, body)) {
            body.tooLarge = true;
            return;
        }
        const QStringView roomText = text.first(roomEnd);
        for (qsizetype c = FindTag(roomText, u"<construction", pos); c >= 0;) {
            const qsizetype end =
                ElementEnd(text, c, u"<construction", u"</construction>", roomEnd, body.damaged);
            room.items.push_back(ReadConstruction(text, c, end, pool, body.damaged, body.tooLarge));
            const ConstructionItem& item = room.items.last();
            if (body.tooLarge ||
                !counts.AddMaterials(item.mainMaterials.size() + item.auxiliaryMaterials.size()) ||
                !AddRow(counts, body)) {
                body.tooLarge = true;
                return;
            }
            c = FindTag(roomText, u"<construction", end);
        }
        body.rooms.push_back(std::move(room));
        pos = FindTag(text, u"<room", roomEnd);
    }
}

}  // namespace

ProjectBodySettings BodySettingsOf(const CAppData& data, bool hardwareChecked) {
    ProjectBodySettings s;
    s.hardwareChecked = hardwareChecked;
    s.profitRateSet = data.m_profitRateSet;
    s.profitRate = data.m_profitRate;
    s.pageSize = data.m_pageSize;
    s.pageOrientation = data.m_pageOrientation;
    s.pageMarginLeft = data.m_pageMarginLeft;
    s.pageMarginRight = data.m_pageMarginRight;
    s.pageMarginTop = data.m_pageMarginTop;
    s.pageMarginBottom = data.m_pageMarginBottom;
    return s;
}

void AppendProjectBody(QString& out, const TableRowList& rows, const ProjectBodySettings& s) {
    out += u"\n      <5g bCheck=\"";
    out += s.hardwareChecked ? u'1' : u'0';
    out += u"\"/>";
    out += u"\n      <rate Profit=\"";
    if (s.profitRateSet) {
        AppendXmlEscaped(out, s.profitRate);
        out += u"\"  Loss=\"0\"/>";
    } else {
        out += u"0\" Loss=\"0\"/>";
    }
    out += u"\n<page>";
    ElementText(out, u"pagesize", s.pageSize);
    ElementText(out, u"pageorientation", s.pageOrientation);
    ElementText(out, u"pagemarginleft", s.pageMarginLeft);
    ElementText(out, u"pagemarginright", s.pageMarginRight);
    ElementText(out, u"pagemargintop", s.pageMarginTop);
    ElementText(out, u"pagemarginbottom", s.pageMarginBottom);
    out += u"\n</page>";
    bool first = true;
    for (const TableRow& row : rows) {
        if (row.kind == u"room") {
            if (!first) out += u"\n      </room>";
            WriteRoom(out, row.room);
        } else if (row.kind == u"construct") {
            WriteConstruction(out, row.construction);
        }
        first = false;
    }
    if (!rows.empty()) out += u"\n      </room>";
}

void AppendProjectItemBlock(QString& out, const TableRowList& rows, const ProjectBodySettings& settings) {
    out += u"\n   <Item>";
    AppendProjectBody(out, rows, settings);
    out += u"\n   </Item>";
}

ProjectBody ParseProjectBody(QStringView text) {
    ProjectBody body;
    ReadBoxAndRates(text, body);
    const int count = PieceCount(text.size(), kMinBodyPiece);
    if (count == 1) {
        TextPool pool;
        FileCounts counts;
        ReadRooms(text, 0, text.size(), pool, counts, body);
        return body;
    }
    // Each piece reads the rooms that begin in its stretch of the text; a room's reading looks
    // only at the text, so together they read what one reading front to back would.
    SharedFileCounts counts;
    std::vector<ProjectBody> pieces(static_cast<size_t>(count));
    RunPieces(count, [&](int piece) {
        const qsizetype from = text.size() / count * piece;
        const qsizetype to = piece + 1 == count ? text.size() : text.size() / count * (piece + 1);
        TextPool pool;
        ReadRooms(text, from, to, pool, counts, pieces[static_cast<size_t>(piece)]);
    });
    qsizetype rooms = 0;
    for (const ProjectBody& piece : pieces) {
        // Refused anyway; read front to back, it stops where that reading would have stopped.
        if (piece.tooLarge) {
            ProjectBody partial;
            ReadBoxAndRates(text, partial);
            TextPool pool;
            FileCounts whole;
            ReadRooms(text, 0, text.size(), pool, whole, partial);
            return partial;
        }
        rooms += piece.rooms.size();
    }
    body.rooms.reserve(rooms);
    for (ProjectBody& piece : pieces) {
        for (ProjectRoom& room : piece.rooms) body.rooms.push_back(std::move(room));
        body.rowCount += piece.rowCount;
        body.damaged = body.damaged || piece.damaged;
    }
    return body;
}

void AssignTrades(ProjectBody& body, const QList<ProjectKindEntry>& projects) {
    QString trade;
    for (ProjectRoom& room : body.rooms) {
        qsizetype remembered = 0;
        for (ConstructionItem& item : room.items) {
            if (remembered < projects.size() && projects[remembered].kind == item.kind) {
                trade = projects[remembered].projectName;
            } else {
                for (qsizetype i = 0; i < projects.size(); ++i) {
                    if (projects[i].kind != item.kind) continue;
                    trade = projects[i].projectName;
                    remembered = i;
                }
            }
            item.projectName = trade;
        }
    }
}

// ---- room list --------------------------------------------------------------------------------------

int RoomDefaultsCommand(const QString& name) {
    static const QList<std::pair<QString, int>> commands = {
        {QStringLiteral("主卧"), 1224}, {QStringLiteral("次卧"), 1230},   {QStringLiteral("厅"), 1225},
        {QStringLiteral("厨房"), 1226}, {QStringLiteral("卫生间"), 1227}, {QStringLiteral("阳台"), 1228}};
    for (const auto& [roomName, command] : commands)
        if (roomName == name) return command;
    return 0;
}

namespace {

constexpr double kListRoomHeight = 2.65;

// False when the room holds more openings of the kind than any real room.
bool ReadListOpenings(QStringView text, qsizetype from, qsizetype to, QStringView element,
                      const QString& nameFormat, QList<Opening>& out, bool& damaged) {
    int counter = 0;
    const QStringView reach = text.first(to);
    for (qsizetype p = FindTag(reach, element, from); p >= 0;
         p = FindTag(reach, element, p + element.size())) {
        if (out.size() >= ReadLimits::kOpeningsPerRoom) return false;
        const XmlAttrIndex values(ElementView(text, p, to), kOpeningNames);
        // The list stores an opening's height under "long" and its width under "width".
        const double width = FileNumber(values, 1, damaged);
        const double height = FileNumber(values, 0, damaged);
        out.push_back(OpeningOfSize(width, height, nameFormat.arg(++counter)));
    }
    return true;
}

}  // namespace

RoomList ParseRoomList(QStringView text) {
    RoomList list;
    qsizetype openings = 0;
    const QStringView roomNames[] = {u"name=", u"area=", u"perimeter="};
    for (qsizetype pos = FindTag(text, u"<room"); pos >= 0;) {
        const qsizetype tagEnd = FindText(text, u">", pos + 5);
        if (tagEnd < 0) {
            list.damaged = true;
            break;
        }
        const bool closed = text[tagEnd - 1] == u'/';
        qsizetype roomEnd = tagEnd + 1;
        if (!closed) {
            roomEnd = ElementEnd(text, pos, u"<room", u"</room>", text.size(), list.damaged);
        }
        const XmlAttrIndex a(ElementView(text, pos, roomEnd), roomNames);
        RoomListEntry entry;
        RoomGeometry& room = entry.geometry;
        room.name = a.Text(0);
        room.length = FileNumber(a, 1, list.damaged);
        room.width = FileNumber(a, 2, list.damaged);
        room.height = kListRoomHeight;
        room.checkType = 0;
        if (closed) {
            room.doors.push_back(OpeningOfSize(0.9, 2.0, QStringLiteral("门1")));
            room.windows.push_back(OpeningOfSize(1.8, 1.2, QStringLiteral("窗1")));
        } else if (!ReadListOpenings(text, tagEnd, roomEnd, u"<door", QStringLiteral("门%1"), room.doors,
                                     list.damaged) ||
                   !ReadListOpenings(text, tagEnd, roomEnd, u"<window", QStringLiteral("窗%1"), room.windows,
                                     list.damaged)) {
            list.tooLarge = true;
            break;
        }
        MeasureRoom(room);
        entry.defaultsCommand = RoomDefaultsCommand(room.name);
        // A closed room's standard door and window are not the file's: the room limit bounds them.
        if (!closed) openings += room.doors.size() + room.windows.size();
        if (list.rooms.size() >= ReadLimits::kRows || openings > ReadLimits::kOpenings) {
            list.tooLarge = true;
            break;
        }
        list.rooms.push_back(std::move(entry));
        pos = FindTag(text, u"<room", roomEnd);
    }
    return list;
}
