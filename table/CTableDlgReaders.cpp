// CTableDlg: the project body and room-list readers around the budget they rebuild.

#include "core/WindowMessages.h"
#include "core/XmlAttr.h"
#include "grid/CGrid1.h"
#include "platform/Notice.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "table/CTableDlg.h"
#include "table/ProjectBody.h"

void CTableDlg::LoadProjectBody(const QString& text) {
    ProjectBody body = ParseProjectBody(text);
    AssignTrades(body, m_data.m_templateProjects);
    LoadProjectBody(body);
}

bool CTableDlg::LoadProjectBody(const ProjectBody& body) {
    ApplyProjectBody(body);
    if (m_grid) m_grid->SetCurrentCell(RowCount() + kFirstRow - 1, BudgetCol::kName);
    setEnabled(true);
    return !body.damaged;
}

void CTableDlg::ImportRoomsFile() {
    const QString path = JoinPath(m_data.m_dataDir, QStringLiteral("Tarvello_Room.xml"));
    if (!FileExists(path)) return;
    // Read and parsed whole before the budget changes: a list that cannot be read whole, or
    // holds more than any real dwelling, is refused and the budget stays as it was.
    QString text;
    const bool read = ReadTextFile(path, text);
    const RoomList list = read ? ParseRoomList(text) : RoomList();
    if (!read || list.tooLarge) {
        ShowNotice(DamagedFileNotice());
        return;
    }
    setEnabled(false);
    if (m_grid) m_grid->SetAutoRedraw(false);
    // In the import mode a room type's defaults are added without asking through the room editor.
    m_data.m_pendingOperation = PENDING_CAD_IMPORT;
    const std::function<void(int)> defaults =
        m_applyRoomDefaults ? m_applyRoomDefaults : [this](int command) { OnApplyRoomDefaults(command); };
    ApplyRoomList(list, defaults);
    if (m_grid) {
        m_grid->SetAutoRedraw(true);
        m_grid->Refresh();
    }
    setEnabled(true);
}
