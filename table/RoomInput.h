#pragma once

// What the table page asks of a room editor: the room's geometry, whether the room type's
// default items are to be added and whether an existing room changed. The editor is CRoomDlg;
// the page lets another one take its place through a function (a test seam).

#include <QString>
#include <functional>
#include <optional>

#include "core/Records.h"

class QWidget;

struct RoomInput {
    RoomGeometry geometry;
    bool addDefaults = false;  // the box "添加默认施工项"
    bool changed = false;      // an existing room's measures, openings or mode changed
};

// Runs a room editor on `room` (a new room carries only its name and room type); `existingRoom`
// is the room being edited, or nullptr when a room is being added. Nothing on Cancel.
using RoomEditorFunction = std::function<std::optional<RoomInput>(QWidget* parent, const RoomGeometry& room,
                                                                  const RoomGeometry* existingRoom)>;

// A room measured by length and width (mode 1): floor area, perimeter and wall area follow.
RoomGeometry MeasuredRoom(const QString& name, double length, double width, double height, int kind);
