// The room-list file's text read and applied to a budget without grids: every room read is a
// row, and the floor area is their sum.

#include <QGuiApplication>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/CAppData.h"
#include "platform/TextFile.h"
#include "table/BudgetTable.h"
#include "table/ProjectBody.h"

namespace {
// The budget measures row heights with fonts, which need an application object.
void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnsureApplication();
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
