// The room-list file's text read and applied to a budget without grids: every room read is a
// row, and the floor area is their sum.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/CAppData.h"
#include "platform/TextFile.h"
#include "table/BudgetTable.h"
#include "table/ProjectBody.h"
#include "tests/fuzz/FuzzApplication.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnsureFuzzApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RoomList list = ParseRoomList(DecodeTextBytes(bytes));
    static CAppData appData;
    static BudgetTable table(appData);
    int defaults = 0;
    table.ApplyRoomList(list, [&](int command) {
        if (command < 1224 || command > 1230) __builtin_trap();
        ++defaults;
    });
    if (table.RowCount() != list.rooms.size()) __builtin_trap();
    if (!std::isfinite(appData.m_buildingArea)) __builtin_trap();
    return 0;
}
