/*
 * Reads and stores the service endpoints through a CIniFile built for each call, keeping no copy
 * here. Values are trimmed in both directions.
 */
#include "core/ServiceHosts.h"

#include <QDir>

#include "core/CAppData.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {
const QString kSection = QStringLiteral("service");
}

QString ServiceSettingKey(ServiceEndpoint endpoint) {
    // Indexed by ServiceEndpoint.
    static const char16_t* const kKeys[] = {u"PortalHost", u"AccountHost", u"DataHost", u"NetworkCheckUrl"};
    // The keys must stay in enum order, and a new endpoint needs its key here, or the index runs
    // past the table.
    return QString::fromUtf16(kKeys[static_cast<int>(endpoint)]);
}

QString ServiceSettingsPath() { return g_appData.SettingsFilePath(); }

QString ServiceHost(ServiceEndpoint endpoint) {
    return CIniFile(ServiceSettingsPath()).GetString(kSection, ServiceSettingKey(endpoint)).trimmed();
}

bool SetServiceHost(ServiceEndpoint endpoint, const QString& value) {
    const QString path = ServiceSettingsPath();
    QDir().mkpath(FolderOf(path));
    return CIniFile(path).SetString(kSection, ServiceSettingKey(endpoint), value.trimmed());
}
