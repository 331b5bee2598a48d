// CTableDlg: the project body and room-list readers around the budget they rebuild.

#include "core/XmlAttr.h"
#include "grid/CGrid1.h"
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
    QString text;
    if (!FileExists(path) || !ReadTextFile(path, text)) return;
    const RoomList list = ParseRoomList(text);
    setEnabled(false);
    if (m_grid) m_grid->SetAutoRedraw(false);
    ApplyRoomList(list, m_applyRoomDefaults);
    if (m_grid) {
        m_grid->SetAutoRedraw(true);
        m_grid->Refresh();
    }
    setEnabled(true);
}
