// CTableDlg: the project body and room-list readers around the budget they rebuild.

#include <QFileInfo>

#include "core/WindowMessages.h"
#include "core/XmlAttr.h"
#include "grid/CGrid1.h"
#include "platform/Notice.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "table/CTableDlg.h"
#include "table/ProjectBody.h"

namespace {
// Larger room lists are refused unread.
constexpr qint64 kMaxRoomListBytes = 64ll * 1024 * 1024;
}  // namespace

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
    QString text;
    if (QFileInfo(path).size() > kMaxRoomListBytes || !ReadTextFile(path, text)) {
        ShowNotice(QStringLiteral("文件已损坏或过大，读取失败"));
        return;
    }
    const RoomList list = ParseRoomList(text);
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
