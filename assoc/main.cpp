// The file-association program: registers, disables or copies (see assoc/PellinvaleRun.h).

#include <QCoreApplication>
#include <cstdio>

#include "assoc/PellinvaleRun.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return RunPellinvale(argc, argv, QCoreApplication::applicationDirPath(), stdin, stdout, stderr);
}
