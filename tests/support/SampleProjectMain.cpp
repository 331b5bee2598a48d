// sample_project OUT.zov ROWS [ROOMS] [SEED]: writes a generated project file.
// sample_project --save-loop OUT.zov ROWS: saves two different projects to OUT.zov in turn until
// killed (the kill test of saving).
#include <QCoreApplication>
#include <cstdio>

#include "platform/TextFile.h"
#include "tests/support/SampleProject.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--save-loop") {
        SampleProjectOptions a;
        a.rows = args[3].toInt();
        SampleProjectOptions b = a;
        b.seed = 2;
        const QString texts[] = {SampleProjectText(a), SampleProjectText(b)};
        std::printf("ready\n");
        std::fflush(stdout);
        for (unsigned i = 0;; ++i) {
            if (!WriteTextFile(args[2], texts[i % 2])) return 1;
            std::printf("saved\n");
            std::fflush(stdout);
        }
    }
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
