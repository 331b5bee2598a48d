// CAppData::LoadTemplate on a template file and on a project file's template block. The first
// input byte chooses which; the rest is the file's bytes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/CAppData.h"
#include "platform/Notice.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

QTemporaryDir* g_dir = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_dir = new QTemporaryDir;
    SetNoticeHandler([](const QString&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool asProject = (data[0] & 1) != 0;
    const QString path = g_dir->filePath(asProject ? QStringLiteral("p.zov") : QStringLiteral("t.xml"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }
    CAppData appData;
    if (asProject) appData.m_projectTemplateSource = path;
    if (appData.LoadTemplate(path)) {
        FUZZ_CHECK(appData.m_roomNames.size() == kRoomTypeCount);
        for (const LibraryItem& item : appData.m_libraryItems)
            for (int slot : item.amountSlots)
                FUZZ_CHECK(slot == kNoAmountLine || (slot >= 0 && slot < item.amounts.size()));
    }
    return 0;
}
