// sample_project OUT.zov ROWS [ROOMS] [SEED]: writes a generated project file.
#include <QCoreApplication>
#include <cstdio>

#include "tests/support/SampleProject.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: sample_project OUT.zov ROWS [ROOMS] [SEED]\n");
        return 2;
    }
    SampleProjectOptions options;
    options.rows = args[2].toInt();
    if (args.size() > 3) options.rooms = args[3].toInt();
    if (args.size() > 4) options.seed = args[4].toUInt();
    if (!WriteSampleProject(args[1], options)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
