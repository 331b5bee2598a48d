// CAppData: downloads, bill notes and label bitmaps.

#include "core/BillNotes.h"
#include "core/CAppData.h"
#include "core/LabelBitmap.h"
#include "core/WebRequests.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

bool CAppData::PostToFile(const QString& host, const QString& path, const QString& body) {
    QString target;
    {
        std::lock_guard<std::mutex> lock(m_sharedMutex);
        target = m_downloadPath;
    }
    return PostForTemplateFile(host, path, body, target);
}

void CAppData::LoadDetailListDesc(const QString& path) {
    // Runs on the start-up worker, before LoadSettings has set m_programDir (and maybe while the
    // user-interface thread sets it): the shipped copy is found from the program folder itself.
    QString file = path;
    if (!FileExists(file)) file = JoinPath(ProgramFolder(), QStringLiteral("DetailListDesc.xml"));
    // Notes that cannot be read whole leave the ones held as they are; on this thread no notice
    // can be shown.
    QString text;
    if (!FileExists(file) || !ReadTextFile(file, text)) return;
    bool tooLarge = false;
    QList<DescriptionGroup> groups = ParseBillNotes(text, &tooLarge);
    if (tooLarge) return;
    std::lock_guard<std::mutex> lock(m_sharedMutex);
    m_descriptionGroups = std::move(groups);
}

QImage CAppData::WriteAreaIcon(const QString& text, const QString& fileName) {
    return DrawLabelBitmap(JoinPath(m_programDir, QStringLiteral("Icon_Area.bmp")),
                    JoinPath(m_resDir, fileName + QStringLiteral(".bmp")), text, 19, QPoint(42, 3));
}

QImage CAppData::WritePenIcon(const QString& text, int variant) {
    const QString source =
        variant == 1 ? QStringLiteral("icon_Pen_back.bmp") : QStringLiteral("icon_Pen_back2.bmp");
    return DrawLabelBitmap(JoinPath(m_programDir, source), m_labelIconPath, text, 20, QPoint(43, 3));
}
