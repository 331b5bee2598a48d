/*
 * Turns a stored room into editable texts and back into a room. Load resets the form, so it comes
 * before any edit; it fills the boxes and opening rows and keeps both the texts shown and the
 * numbers behind them. Edits then change texts, rows and mode, while a shared flag remembers which
 * grid Tab walks through. Accept reads the texts back, refuses unusable measures, drops openings
 * without a usable size and builds its answer in a copy, leaving the form as it was.
 */
#include "table/RoomForm.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/Numbers.h"

namespace {

constexpr double kMinMeasure = 0.1;
constexpr double kMaxMeasure = 100;
// A room typed by its area alone is taken as a 1.3 : 1 rectangle under a standard ceiling.
constexpr double kAreaOnlyAspect = 1.3;
constexpr double kAreaOnlyHeight = 2.65;
const QString kNewRoomName = QStringLiteral("新房间");

// What each box measures, by mode (0 area and perimeter, 1 length, width and height, 2 area only).
const char16_t* const kBoxNames[3][3] = {
    {u"面积", u"周长", u"高度"}, {u"长度", u"宽度", u"高度"}, {u"面积", u"宽度", u"高度"}};
// Why a room whose measures are each usable is still refused, by mode.
const char16_t* const kRangeReasons[3] = {u"面积或周长应在0.1到100之间", u"长度或宽度应在0.1到100米之间",
                                          u"面积应在0.1到100平方米之间"};
// Keeps the lookups in kBoxNames and kRangeReasons inside their arrays: a mode such as 7 or -1 is
// read as mode 1.
int ModeIndex(int mode) { return mode >= 0 && mode <= 2 ? mode : 1; }

bool InRange(double value) { return value >= kMinMeasure && value <= kMaxMeasure; }
// Written as !(value > 0) so that NaN, for which value > 0 is false, is refused too; 99999 itself
// still passes.
bool Refused(double value) { return !(value > 0) || value > RoomForm::kMaxValue; }

// The number at the start of a text as "%d" reads it; 0 when there is none.
int LeadingInt(const QString& text) {
    static const QRegularExpression kLeading(QStringLiteral("^\\s*[+-]?\\d+"));
    const QRegularExpressionMatch match = kLeading.match(text);
    if (!match.hasMatch()) return 0;
    bool ok = false;
    const int value = match.captured().trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A typed value, or the stored one when its text is still what the form was filled with.
double ValueOf(const QString& text, const QString& filledText, double filledValue, bool keepFilled) {
    // 3.14159 is shown as 3.14; reading that text back would lose the other digits, so an
    // untouched text yields the stored number.
    if (keepFilled && text.trimmed() == filledText) return filledValue;
    return ParseNumber(text);
}

// The openings of the rows whose width and height are usable; sets `changed` when one differs
// at the precision shown from the opening at its position at opening, or their number differs.
QList<Opening> BuildOpenings(const QList<OpeningRow>& rows, const QList<Opening>& opened, bool track,
                             bool& changed) {
    QList<Opening> openings;
    for (const OpeningRow& row : rows) {
        const double width =
            row.loaded ? ValueOf(row.width, RoomForm::Shown(row.loaded->width), row.loaded->width, true)
                       : ParseNumber(row.width);
        const double height =
            row.loaded ? ValueOf(row.height, RoomForm::Shown(row.loaded->height), row.loaded->height, true)
                       : ParseNumber(row.height);
        // A row whose width or height is refused is left out without a message; unlike a bad
        // measure, it does not stop OK.
        if (Refused(width) || Refused(height)) continue;
        if (track) {
            // The position among the kept rows, not the row's own index. If the first of two
            // opened doors is deleted, the second is compared with the first; should both sizes be
            // equal, the count check after the loop still reports the change. Names take no part
            // in the comparison.
            const auto i = openings.size();
            if (i >= opened.size() || row.width.trimmed() != RoomForm::Shown(opened[i].width) ||
                row.height.trimmed() != RoomForm::Shown(opened[i].height)) {
                changed = true;
            }
        }
        openings.append(OpeningOfSize(width, height, row.name));
    }
    if (track && openings.size() != opened.size()) changed = true;
    return openings;
}

}  // namespace

QString RoomForm::BoxName(RoomBox box) const {
    const int mode = ModeIndex(m_mode);
    switch (box) {
        case RoomBox::First:
            return QString::fromUtf16(kBoxNames[mode][0]);
        case RoomBox::Second:
            return QString::fromUtf16(kBoxNames[mode][1]);
        case RoomBox::Third:
            return QString::fromUtf16(kBoxNames[mode][2]);
        case RoomBox::Name:
            return QStringLiteral("房间名称");
        case RoomBox::None:
            break;
    }
    return {};
}

QString RoomForm::Shown(double value) { return FormatShown(value, 2); }

// `room` must not refer to a member of this form, since the reset comes first and would wipe it.
// When any of the three measures is 0.1 or less, loading stops early: boxes and opening lists stay
// empty, and changes are not tracked.
void RoomForm::Load(const RoomGeometry& room, bool existingRoom) {
    *this = RoomForm();
    m_room = room;
    m_existingRoom = existingRoom;
    m_name = room.name;
    m_mode = existingRoom && room.checkType >= 0 && room.checkType <= 2 ? room.checkType : 1;
    if (!(room.length > kMinMeasure && room.width > kMinMeasure && room.height > kMinMeasure)) return;

    if (m_mode == 2) {
        m_filledValues[0] = room.area;
    } else {
        m_filledValues[0] = room.length;
        m_filledValues[1] = room.width;
        m_filledValues[2] = room.height;
    }
    const int filled = m_mode == 2 ? 1 : 3;
    for (int i = 0; i < filled; ++i) {
        m_filledTexts[i] = Shown(m_filledValues[i]);
        m_measures[i] = m_filledTexts[i];
    }
    m_trackChanges = true;
    m_openedRoom = room;
    for (const Opening& door : room.doors) LoadOpening(door, m_doors, m_nextDoorNumber, QStringLiteral("门"));
    for (const Opening& window : room.windows) {
        LoadOpening(window, m_windows, m_nextWindowNumber, QStringLiteral("窗"));
    }
}

// AddOpening supplies the row and a provisional name, which the loaded one replaces. With the next
// number at 4, the name "大门" has no digits after its first character, so the counter goes to 5 and
// back to 4.
void RoomForm::LoadOpening(const Opening& opening, QList<OpeningRow>& rows, int& nextNumber,
                           const QString& prefix) {
    AddOpening(rows, nextNumber, prefix);
    OpeningRow& row = rows.back();
    row.name = opening.name;
    row.width = Shown(opening.width);
    row.height = Shown(opening.height);
    row.loaded = opening;
    // A loaded "门3" continues the numbering after 3; any other name gives its number back.
    const int number = LeadingInt(opening.name.mid(1));
    nextNumber = number > 0 ? number + 1 : nextNumber - 1;
}

void RoomForm::SetMode(int mode) { m_mode = ModeIndex(mode); }

bool RoomForm::IsBoxShown(RoomBox box) const {
    if (box == RoomBox::Second || box == RoomBox::Third) return m_mode != 2;
    return box != RoomBox::None;
}

int RoomForm::AddOpening(QList<OpeningRow>& rows, int& nextNumber, const QString& prefix) {
    rows.append(OpeningRow{prefix + FormatInt(nextNumber), {}, {}, std::nullopt});
    ++nextNumber;
    return static_cast<int>(rows.size());
}

int RoomForm::AddDoor() {
    m_tabInWindowGrid = false;
    return AddOpening(m_doors, m_nextDoorNumber, QStringLiteral("门"));
}

int RoomForm::AddWindow() {
    m_tabInWindowGrid = true;
    return AddOpening(m_windows, m_nextWindowNumber, QStringLiteral("窗"));
}

// The grid is noted before the cell is checked, so a click on its header also sends later Tabs
// there.
GridClickResult RoomForm::OnGridClick(bool windowGrid, int row, int col) {
    m_tabInWindowGrid = windowGrid;
    QList<OpeningRow>& rows = windowGrid ? m_windows : m_doors;
    if (col != kDeleteCol || row < 1 || row > rows.size()) return {};
    rows.removeAt(row - 1);
    if (rows.isEmpty()) {
        (windowGrid ? m_nextWindowNumber : m_nextDoorNumber) = 1;
        return {true, -1};
    }
    // The row that took the deleted one's place, or the new last row.
    return {true, std::min(row, static_cast<int>(rows.size()))};
}

TabStep RoomForm::OnTab(RoomBox focus, int row, int col) {
    switch (focus) {
        case RoomBox::Name:
            return {TabStep::Box, RoomBox::First};
        case RoomBox::First:
            return m_mode == 2 ? TabFromLastBox() : TabStep{TabStep::Box, RoomBox::Second};
        case RoomBox::Second:
            return {TabStep::Box, RoomBox::Third};
        case RoomBox::Third:
            return TabFromLastBox();
        case RoomBox::None:
            break;
    }
    return TabInGrid(row, col);
}

// Goes to the last row, where a just added opening stands, and to its width since a new row
// already has a name. Doors come before windows; with neither, the default step leaves focus to
// the dialog.
TabStep RoomForm::TabFromLastBox() {
    if (!m_doors.isEmpty()) {
        m_tabInWindowGrid = false;
        return {TabStep::Cell, RoomBox::None, false, static_cast<int>(m_doors.size()), kWidthCol};
    }
    if (!m_windows.isEmpty()) {
        m_tabInWindowGrid = true;
        return {TabStep::Cell, RoomBox::None, true, static_cast<int>(m_windows.size()), kWidthCol};
    }
    return {};
}

// Walks the name, width, height and delete columns, then the next row's name: from row 1, column 3
// to column 4, then to row 2, column 1. Past the last door it enters the first window's width;
// past the last window it stays.
TabStep RoomForm::TabInGrid(int row, int col) {
    const bool inWindows = m_tabInWindowGrid;
    const int rows = static_cast<int>((inWindows ? m_windows : m_doors).size());
    if (rows == 0) return {};
    if (row < 1 || col < 1 || row > rows) return {TabStep::Stay};
    if (col < kDeleteCol) return {TabStep::Cell, RoomBox::None, inWindows, row, col + 1};
    if (row < rows) return {TabStep::Cell, RoomBox::None, inWindows, row + 1, kNameCol};
    if (!inWindows && !m_windows.isEmpty()) {
        m_tabInWindowGrid = true;
        return {TabStep::Cell, RoomBox::None, true, 1, kWidthCol};
    }
    return {TabStep::Stay};
}

RoomFormResult RoomForm::Accept(bool addDefaults) const {
    RoomFormResult result;
    RoomGeometry& room = result.room;
    room = m_room;
    const bool track = m_trackChanges;
    const int boxes = m_mode == 2 ? 1 : 3;
    double values[3] = {0, 0, 0};
    constexpr RoomBox kBoxes[3] = {RoomBox::First, RoomBox::Second, RoomBox::Third};
    for (int i = 0; i < boxes; ++i) {
        values[i] = ValueOf(m_measures[i], m_filledTexts[i], m_filledValues[i], track);
        if (Refused(values[i])) {
            result.focus = kBoxes[i];
            result.reason = BoxName(kBoxes[i]) + QStringLiteral("应为大于0、不超过99999的数字");
            return result;
        }
        if (track && m_measures[i].trimmed() != m_filledTexts[i]) result.changed = true;
    }
    // One of the first two measures in range is enough: 150 by 4 passes, 150 by 120 at height 2.7
    // does not. This refusal names no box, so focus stays put.
    const bool inRange = m_mode == 2 ? InRange(values[0])
                                     : InRange(values[0]) || InRange(values[1]) ||
                                           (values[2] >= 100 && values[1] >= kMinMeasure);
    if (!inRange) {
        result.reason = QString::fromUtf16(kRangeReasons[ModeIndex(m_mode)]);
        return result;
    }

    const QString name = m_name.trimmed();
    room.name = name.isEmpty() ? kNewRoomName : name;
    room.doors = BuildOpenings(m_doors, m_openedRoom.doors, track, result.changed);
    room.windows = BuildOpenings(m_windows, m_openedRoom.windows, track, result.changed);
    // Set before MeasureRoom, which is handed nothing but the record and can learn the mode only
    // from it.
    room.checkType = m_mode;
    if (track && m_mode != m_openedRoom.checkType) result.changed = true;

    if (m_mode == 2) {
        // An area-only room whose area text is untouched keeps its stored length, width and height
        // instead of having them rebuilt.
        const bool keepStored =
            track && m_openedRoom.checkType == 2 && m_measures[0].trimmed() == m_filledTexts[0];
        if (!keepStored) {
            // For an area of 13: 13 / 1.3 = 10, so the width is about 3.162 and the length 1.3
            // times that, about 4.111; their product is 13 again.
            room.width = std::sqrt(values[0] / kAreaOnlyAspect);
            room.length = kAreaOnlyAspect * room.width;
            room.height = kAreaOnlyHeight;
        }
        MeasureRoom(room);
        // The area typed here is the room's area, to the hundredth a project file keeps of it.
        room.area = RoundToHundredths(values[0]);
    } else {
        room.length = values[0];
        room.width = values[1];
        room.height = values[2];
        MeasureRoom(room);
    }
    result.accepted = true;
    result.addDefaults = addDefaults;
    return result;
}
