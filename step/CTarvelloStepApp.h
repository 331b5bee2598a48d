#pragma once

// The progress-strip program: loads the skin and runs the strip until it ends.

#include <QString>

class CTarvelloStepApp {
public:
    // Runs the strip for `commandLine` (the text after the program name); the exit code.
    int InitInstance(const QString& commandLine);
};
