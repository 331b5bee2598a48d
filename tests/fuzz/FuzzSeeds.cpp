// fuzz_seeds NAME FILE: writes the large seed of fuzz target NAME. The readers that work on
// several cores do so only from sizes far above what a seed kept in the repository should
// weigh (text decoding from 512 KB, a project body from 128K characters, the budget's rows from
// 128), so their seeds are made at build time from a generated project of 1000 rows (about
// 700 KB, 960 items).
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <functional>
#include <utility>

#include "platform/TextFile.h"
#include "tests/support/SampleProject.h"

namespace {

QByteArray LargeProject() {
    SampleProjectOptions options;
    options.rows = 1000;
    return EncodeTextBytes(SampleProjectText(options));
}

// The text target's first byte chooses its piece size; 7 makes pieces of 8 bytes.
QByteArray LargeText() { return "\x07" + LargeProject(); }

const std::pair<const char*, std::function<QByteArray()>> kSeeds[] = {
    {"ProjectText", LargeProject},
    {"TextFile", LargeText},
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds NAME FILE\n");
        return 2;
    }
    for (const auto& [name, make] : kSeeds) {
        if (qstrcmp(argv[1], name) != 0) continue;
        QFile file(QString::fromLocal8Bit(argv[2]));
        const QByteArray bytes = make();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "no generated seed for %s\n", argv[1]);
    return 2;
}
