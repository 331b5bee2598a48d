#pragma once

// The body of a project file (the hardware box, the rate overrides, the page setup and every room
// with its doors, windows, constructions and materials) and the room-list file another program
// leaves in the data folder. Headless: the writer serves the project file and the web export
// alike, and the readers turn text into plain records that the budget table then applies, so a
// file is parsed whole before anything in the budget changes.
//
// The text is written in a fixed layout and read by substring search. Every attribute is read
// from its own element's start tag, which ends at the next '<'. A reader meets damaged text
// without reading out of range: an element without its end tag ends where the next one of its
// kind begins, and the damage is reported in `damaged`.

#include <QList>
#include <QString>
#include <QStringView>

#include "core/Records.h"

class CAppData;
class TableRowList;

// What the writer needs besides the rows.
struct ProjectBodySettings {
    bool hardwareChecked = false;
    bool profitRateSet = false;
    QString profitRate = QStringLiteral("0");
    QString pageSize, pageOrientation, pageMarginLeft, pageMarginRight, pageMarginTop, pageMarginBottom;
};

// The settings of `data` with the box state given.
ProjectBodySettings BodySettingsOf(const CAppData& data, bool hardwareChecked);

// Appends the body lines (from the hardware box to the last "</room>") for `rows`, with "\n" line
// ends. Values escape only what the reader could not take back.
void AppendProjectBody(QString& out, const TableRowList& rows, const ProjectBodySettings& settings);

// The body as a project file and the web conversion export carry it: "\n   <Item>", the body
// lines, "\n   </Item>".
void AppendProjectItemBlock(QString& out, const TableRowList& rows, const ProjectBodySettings& settings);

// A room as read: its geometry measured, and its constructions in file order.
struct ProjectRoom {
    RoomGeometry geometry;
    QList<ConstructionItem> items;
};

struct ProjectBody {
    bool hasHardwareBox = false;   // a "<5g" element was present
    bool hardwareChecked = false;  // its bCheck was "1"
    bool hasRates = false;         // a "<rate" element was present
    QString profitRate;
    QString lossRate;
    QList<ProjectRoom> rooms;
    int rowCount = 0;       // rooms plus constructions
    bool damaged = false;   // something could not be read whole
    bool tooLarge = false;  // reading stopped at a count limit (ReadLimits): refuse the file
};

// Reads a project body (the text between "<fileZov>" and "</fileZov>"). Construction trades
// (projectName) are left empty; AssignTrades fills them from the loaded template. A large body is
// read in pieces on several cores, to the same result as one reading front to back.
ProjectBody ParseProjectBody(QStringView text);

// Gives each construction its trade from the template's (kind, category) pairs: per room a
// remembered position starts at 0; the pair there wins when its kind matches, else the last pair
// of that kind, which becomes the remembered position; with none the trade of the construction
// before stays.
void AssignTrades(ProjectBody& body, const QList<ProjectKindEntry>& projects);

// A room of the room-list file with the default-items command its exact name selects (0: none).
struct RoomListEntry {
    RoomGeometry geometry;
    int defaultsCommand = 0;
};

struct RoomList {
    QList<RoomListEntry> rooms;
    bool damaged = false;
    bool tooLarge = false;  // reading stopped at a count limit (ReadLimits): refuse the file
};

// Reads the room-list file's text.
RoomList ParseRoomList(QStringView text);

// The default-items command for a room-list room of exactly this name, or 0.
int RoomDefaultsCommand(const QString& name);
