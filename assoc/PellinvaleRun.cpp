/*
 * Lists the command line, runs the mode that argc selects and turns its error text into an exit
 * code.
 */
#include "assoc/PellinvaleRun.h"

#include "assoc/AssocFiles.h"
#include "assoc/ZovAssociation.h"

namespace {

// argc counts the program name too, so 4 means three arguments; the copy uses argv[2] and argv[3]
// and only lists argv[1].
constexpr int kCopyArgumentCount = 4;

void ListArguments(int argc, char** argv, FILE* out) {
    std::fprintf(out, "%d\n", argc);
    for (int i = 0; i < argc; ++i) {
        std::fputs(argv[i], out);  // as text: an argument is never a format
        std::fputc('\n', out);
    }
}

int Report(const QString& error, FILE* err) {
    if (error.isEmpty()) return 0;
    std::fprintf(err, "PellinvaleRun: %s\n", qUtf8Printable(error));
    return 1;
}

}  // namespace

int RunPellinvale(int argc, char** argv, const QString& programDir, FILE* in, FILE* out, FILE* err) {
    ListArguments(argc, argv, out);
    if (argc == kCopyArgumentCount) {
        const QString error =
            AssocFiles::CopyReplacing(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        // Prints 1 for success, the reverse of the exit code.
        std::fprintf(out, "COPY结果: %d\n", error.isEmpty() ? 1 : 0);
        // Flushed before the wait, or the result could stay buffered until a key arrives.
        std::fflush(out);
        std::fgetc(in);
        return Report(error, err);
    }
    ZovAssociation association(ZovAssociation::FromEnvironment(programDir));
    return Report(argc == 1 ? association.Register() : association.Disable(), err);
}
