// CAppData: downloads, bill notes and label bitmaps.

#include "core/BillNotes.h"
#include "core/CAppData.h"
#include "core/LabelBitmap.h"
#include "core/WebRequests.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

bool CAppData::PostToFile(const QString& host, const QString& path, const QString& body) {
    return PostForTemplateFile(host, path, body, m_downloadPath);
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

namespace {

QString PenBackground(int variant) {
    return variant == 1 ? QStringLiteral("icon_Pen_back.bmp") : QStringLiteral("icon_Pen_back2.bmp");
}

const QString kAreaBackground = QStringLiteral("Icon_Area.bmp");

}  // namespace

QImage CAppData::DrawAreaIcon(const QString& text) const {
    return DrawLabelBitmap(JoinPath(m_programDir, kAreaBackground), text, 19, QPoint(42, 3));
}

QImage CAppData::DrawPenIcon(const QString& text, int variant) const {
    return DrawLabelBitmap(JoinPath(m_programDir, PenBackground(variant)), text, 20, QPoint(43, 3));
}

bool CAppData::CanDrawAreaIcon() const { return LabelBackgroundReadable(JoinPath(m_programDir, kAreaBackground)); }

bool CAppData::CanDrawPenIcon(int variant) const {
    return LabelBackgroundReadable(JoinPath(m_programDir, PenBackground(variant)));
}
