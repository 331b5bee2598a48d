#pragma once

// The framework's own texts in the program's language: the file, print and print-preview dialogs,
// the question before a file is overwritten and the standard buttons of message boxes come from
// Qt, which speaks the system locale's language unless told otherwise, and Qt writes sizes and
// dates in the default locale. The program is Chinese whatever that locale is, so at start-up it
// makes Chinese (China) the default locale and loads Qt's Simplified Chinese catalogue, with the
// few texts of Qt's file list that the catalogue lacks. Numbers in files never go through the
// default locale: they are written and read in the C locale (platform/Numbers.h).

#include <QLocale>
#include <QString>

// Chinese (China).
QLocale ProgramLocale();

// Makes the program's locale the default and installs the catalogue on the application once;
// false when the catalogue cannot be read (the framework's texts then stay in English, nothing
// else changes).
bool LoadFrameworkTranslations();

// Where the catalogue is looked for.
QString FrameworkTranslationsPath();
