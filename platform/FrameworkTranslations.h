#pragma once

// The framework's own texts in the program's language: the file, print and print-preview dialogs,
// the question before a file is overwritten and the standard buttons of message boxes come from
// Qt, which speaks the system locale's language unless told otherwise. The program is Chinese
// whatever that locale is, so it loads Qt's Simplified Chinese catalogue at start-up.

#include <QString>

// Installs the catalogue on the application once; false when it cannot be read (the framework's
// texts then stay in English, nothing else changes).
bool LoadFrameworkTranslations();

// Where the catalogue is looked for.
QString FrameworkTranslationsPath();
