#pragma once

// What adding a room asks of a room editor: the room's geometry and whether the room type's
// default items are to be added. A small stand-in dialog asks for the name and the three measures;
// the page lets any other editor take its place through a function.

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
using RoomEditorFunction = std::function<std::optional<RoomInput>(
    QWidget* parent, const RoomGeometry& room, const RoomGeometry* existingRoom)>;

// A room measured by length and width: floor area, perimeter and wall area follow.
RoomGeometry MeasuredRoom(const QString& name, float length, float width, float height, int kind);

// The stand-in editor: a modal dialog with the name, length, width, height and the box.
std::optional<RoomInput> RunRoomInputDialog(QWidget* parent, const RoomGeometry& room,
                                            const RoomGeometry* existingRoom);
