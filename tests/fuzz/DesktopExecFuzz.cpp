// The Exec= reader on arbitrary bytes, and the round trip of the writer: an Exec value written for
// a program path (without "%", whose folding desktops disagree on) reads back as exactly that
// path and the file's field code.

#include <cstddef>
#include <cstdint>

#include "assoc/DesktopExec.h"
#include "assoc/ZovAssociation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    DesktopExec::Words(bytes);

    const QString program = QString::fromUtf8(bytes);
    if (program.contains(QLatin1Char('%'))) return 0;
    const auto exec = ZovAssociation::ExecValue(program);
    if (!exec) return 0;
    const auto words = DesktopExec::Words(*exec);
    if (!words || *words != QByteArrayList{program.toUtf8(), "%f"}) __builtin_trap();
    return 0;
}
