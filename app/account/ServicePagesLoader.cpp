/*
 * Finds the web-page plugin, loads it on first need and keeps its interface for the rest of the
 * run. LoadServicePages fills the shared pointer that ServicePagesLoaded tests, while
 * ServicePagesMayOpen looks only at the host settings and loads nothing. A failure is not
 * remembered, so the next call searches again.
 */
#include "app/account/ServicePagesLoader.h"

#include <QPluginLoader>

#include "app/account/web/ServicePages.h"
#include "core/CAppData.h"
#include "core/ServiceHosts.h"
#include "platform/Paths.h"

namespace {
IServicePages* g_pages = nullptr;
const QString kPluginFile = QStringLiteral("pellinvale_servicepages.so");
}  // namespace

IServicePages* LoadServicePages(QString* error) {
    if (g_pages) return g_pages;
    QString why;
    const QString folder = ProgramFolder();
    for (const QString& path : {JoinPath(JoinPath(folder, QStringLiteral("plugins")), kPluginFile),
                                JoinPath(folder, kPluginFile)}) {
        if (!FileExists(path)) continue;
        // Destroying a QPluginLoader does not unload its plugin, so the stored pointer outlives
        // this local object.
        QPluginLoader loader(path);
        if (auto* pages = qobject_cast<IServicePages*>(loader.instance())) {
            g_pages = pages;
            return g_pages;
        }
        // When both candidates exist and fail, the error of the second is the one reported.
        why = loader.errorString();
    }
    if (error) *error = why.isEmpty() ? QStringLiteral("web page plugin not found in ") + folder : why;
    return nullptr;
}

bool ServicePagesLoaded() { return g_pages != nullptr; }

bool ServicePagesMayOpen() {
    return !ServiceHost(ServiceEndpoint::PortalHost).isEmpty() || !ServiceHost(ServiceEndpoint::AccountHost).isEmpty();
}
