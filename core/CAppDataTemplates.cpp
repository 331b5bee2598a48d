// CAppData: loading and writing the quota library.

#include "core/CAppData.h"
#include "core/TemplateFormat.h"
#include "platform/Notice.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

bool CAppData::LoadTemplate(const QString& path) {
    if (!FileExists(path)) {
        ShowNotice(QStringLiteral("该文件不存在，请重新选择"));
        return false;
    }
    // A project being opened brings its own library in its template block.
    const bool fromProject = !m_projectTemplateSource.isEmpty();
    // A file that is not a regular file, too large, or beyond a count limit is refused as damaged.
    QString text;
    FileReadError error = FileReadError::None;
    if (!ReadTextFile(fromProject ? m_projectTemplateSource : path, text, &error)) {
        if (error == FileReadError::NotRegular || error == FileReadError::TooLarge)
            ShowNotice(DamagedFileNotice());
        return false;
    }
    if (fromProject) text = ExtractFileTemplateBlock(text);

    TemplateLibrary library;
    bool tooLarge = false;
    if (!ParseTemplateText(text, m_defaultRoomNames, library, &tooLarge)) {
        if (tooLarge) ShowNotice(DamagedFileNotice());
        return false;
    }

    // Only a template file itself may later be written back as the default template.
    if (m_currentTemplate == 0 && !fromProject) m_defaultTemplateText = text;
    AdoptTemplateLibrary(std::move(library));
    return true;
}

void CAppData::AdoptTemplateLibrary(TemplateLibrary&& library) {
    m_libraryItems = std::move(library.items);
    m_templateEditable = !library.hasOwner || library.owner == m_account;
    m_roomNames = std::move(library.roomNames);
    m_roomTypeItems = std::move(library.roomTypeItems);
    m_templateProjects = std::move(library.projects);
    m_projectTemplateSource.clear();
}

void CAppData::WriteTemplateBlock() {
    m_xmlText += WriteTemplateText(m_libraryItems, m_roomNames, TemplateLayout::ProjectBlock);
}

void CAppData::SaveDefaultTemplateText() {
    if (!m_writeDefaultTemplate || m_defaultTemplateText.size() <= 10) return;
    // A read-only program folder is not an error worth telling the user about.
    WriteTextFile(JoinPath(m_programDir, QStringLiteral("Tarvello9.xml")), m_defaultTemplateText);
}
