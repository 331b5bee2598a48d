#include "table/RoomInput.h"

namespace {

// Measuring mode "length x width" of a room record.
constexpr int kLengthTimesWidth = 1;

}  // namespace

RoomGeometry MeasuredRoom(const QString& name, double length, double width, double height, int kind) {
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
