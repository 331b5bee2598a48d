#pragma once

// Where the web service is reached. No host is built into the program: each endpoint is a value
// of the [service] section of Tarvello.ini in the data folder, empty until configured. A host
// may carry a port ("127.0.0.1:8080"); NetworkCheckUrl is a whole URL. With an empty value the
// features that need the endpoint report that the network is unavailable.

#include <QString>

enum class ServiceEndpoint {
    PortalHost,       // statistics, update page, auto-sign-in, contact page
    AccountHost,      // sign-in page, feedback contact query
    DataHost,         // template data, conversion, goods and shop pages, usage report
    NetworkCheckUrl,  // a page fetched only to see that the network is up
};

// The key of the endpoint in the [service] section ("PortalHost" ...).
QString ServiceSettingKey(ServiceEndpoint endpoint);
// The configured value without surrounding blanks; empty when not configured.
QString ServiceHost(ServiceEndpoint endpoint);
// Stores a value (creating the data folder and the file when needed); false when it could not.
bool SetServiceHost(ServiceEndpoint endpoint, const QString& value);
// The settings file that holds the [service] section.
QString ServiceSettingsPath();
