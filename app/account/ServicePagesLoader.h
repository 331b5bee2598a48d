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
// Whether a service page can open in this run: only with PortalHost (the update popup) or
// AccountHost (the sign-in page) configured. The web engine's shared GL contexts must be asked
// for before the application object exists, and they cost some 60 MB and a few hundred ms at
// start-up under software GL, so the program asks only when this holds. Callable before the
// application object is made.
bool ServicePagesMayOpen();
