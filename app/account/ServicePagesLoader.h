#pragma once

// Loads the web-page plugin from the program folder ("plugins/" first, then the folder itself)
// the first time a service page is needed. Until then the web engine is not mapped into the
// process.

#include <QString>

class IServicePages;

// The plugin's interface; null when it cannot be loaded (`error` then says why).
IServicePages* LoadServicePages(QString* error = nullptr);
// True once the plugin has been loaded in this process.
bool ServicePagesLoaded();
