#pragma once

// What the room editor holds and decides, without its widgets: the name, the three measure
// texts, the measuring mode, the door and window rows as the user typed them, the numbering of
// new openings, where Tab goes, and what OK makes of it all. CRoomDlg mirrors its boxes and grids
// into this form and acts on the answers; tests drive the form alone.
//
// Texts are kept as typed and read as locale-free leading numbers. A value counts as changed
// only when its two-decimal text differs from the text the form was filled with, and an
// unchanged value keeps the stored number, so reopening a room and pressing OK changes nothing.

#include <QList>
#include <QString>
#include <optional>

#include "core/Records.h"

// The boxes of the editor that focus can be given to.
enum class RoomBox {
    None,    // some other control
    Name,    // 1069
    First,   // 1035: length, or area in modes 0 and 2
    Second,  // 1020: width, or perimeter in mode 0
    Third,   // 1021: height
};

// One door or window row: its texts, and the opening it was loaded from (kept for an unchanged
// width or height).
struct OpeningRow {
    QString name;
    QString width;
    QString height;
    std::optional<Opening> loaded;
};

// Where a Tab goes.
struct TabStep {
    enum Kind {
        Default,  // the dialog's own focus order
        Stay,     // nothing moves
        Box,      // focus to `box`
        Cell,     // cell (row, col) of the door or window grid becomes current
    };
    Kind kind = Default;
    RoomBox box = RoomBox::None;
    bool windowGrid = false;
    int row = 0;  // grid row: 1 is the first opening (row 0 is the header)
    int col = 0;
};

// What a click on a grid cell did.
struct GridClickResult {
    bool removed = false;
    int selectRow = -1;  // grid row whose column 1 becomes current; -1 none
};

// The answer of OK.
struct RoomFormResult {
    bool accepted = false;
    RoomBox focus = RoomBox::None;  // refused: the box to focus (None: stay as it is)
    QString reason;                 // refused: why, in words the user can act on
    RoomGeometry room;
    bool changed = false;
    bool addDefaults = false;
};

class RoomForm {
public:
    // Grid columns of an opening row.
    static constexpr int kNameCol = 1;
    static constexpr int kWidthCol = 2;
    static constexpr int kHeightCol = 3;
    static constexpr int kDeleteCol = 4;
    // Largest number a box or cell takes, as in the budget table.
    static constexpr double kMaxValue = 99999;

    // Fills the form from a room (a new room carries only its name and room type).
    void Load(const RoomGeometry& room, bool existingRoom);

    // Sets the measuring mode (0 area and perimeter, 1 length, width and height, 2 area only).
    void SetMode(int mode);
    // Whether a measure box is laid out in the current mode.
    bool IsBoxShown(RoomBox box) const;

    // Appends a door or window row named "门%d" / "窗%d"; returns its grid row.
    int AddDoor();
    int AddWindow();

    // A left click on cell (row, col) of a grid: removes the row when the cell is in the delete
    // column of an opening row.
    GridClickResult OnGridClick(bool windowGrid, int row, int col);

    // Tab (or Enter) from `focus`; (row, col) is the current cell of the grid that Tab works on
    // (m_tabInWindowGrid), used when the focus is on none of the measure boxes.
    TabStep OnTab(RoomBox focus, int row, int col);

    // OK with the state of the box "添加默认施工项": the edited room, or the box to focus when
    // a value is refused.
    RoomFormResult Accept(bool addDefaults) const;

    // The name of a measure box in the current mode ("长度", "面积", ...).
    QString BoxName(RoomBox box) const;

    // The two-decimal text of a measure or opening size.
    static QString Shown(double value);

    // State. The lists hold data rows only; grid row = index + 1.
    QString m_name;
    QString m_measures[3];  // boxes 1035, 1020, 1021
    int m_mode = 1;
    QList<OpeningRow> m_doors;
    QList<OpeningRow> m_windows;
    int m_nextDoorNumber = 1;
    int m_nextWindowNumber = 1;
    bool m_tabInWindowGrid = false;
    bool m_trackChanges = false;
    bool m_existingRoom = false;
    RoomGeometry m_room;        // as loaded
    RoomGeometry m_openedRoom;  // the room at opening, when it opened with measures
    QString m_filledTexts[3];   // what the boxes were filled with, and the numbers behind them
    double m_filledValues[3] = {0, 0, 0};

private:
    int AddOpening(QList<OpeningRow>& rows, int& nextNumber, const QString& prefix);
    void LoadOpening(const Opening& opening, QList<OpeningRow>& rows, int& nextNumber, const QString& prefix);
    TabStep TabFromLastBox();
    TabStep TabInGrid(int row, int col);
};
