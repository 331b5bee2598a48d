#pragma once

// What the demos share: the program's data object loaded from the shipped default template, and
// rooms filled with the first default items of their room type.

#include <QCoreApplication>
#include <QString>

#include "core/CAppData.h"
#include "platform/Paths.h"
#include "table/CTableDlg.h"

// Loads the shipped default library into g_appData; label bitmaps go to `labelFolder`.
inline void LoadDemoLibrary(const QString& labelFolder) {
    g_appData.m_programDir = QCoreApplication::applicationDirPath();
    g_appData.m_resDir = labelFolder;
    g_appData.m_projectName = QStringLiteral("新工程");
    g_appData.LoadTemplate(JoinPath(g_appData.m_programDir, QStringLiteral("Tarvello9.xml")));
}

// Appends the room with up to `items` default items of room-type list `slot` (display order).
inline void AddRoomWithDefaults(CTableDlg& page, const RoomGeometry& room, int slot, int items = 6) {
    page.AddEditedRoom(room);
    const int roomRow = page.RowCount() - 1 + BudgetTable::kFirstRow;
    const QList<LibraryItem>& defaults = g_appData.m_roomTypeItems[static_cast<size_t>(slot)];
    for (int i = 0; i < defaults.size() && i < items; ++i) {
        page.m_currentItem = defaults[i];
        page.AddItemRow(roomRow, 1);
    }
}
