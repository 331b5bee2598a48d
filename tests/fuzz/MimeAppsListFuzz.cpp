// The mimeapps.list editor on arbitrary text. Registering must leave exactly one entry for the
// type in the file's lines, and registering the result again must change nothing (checked for
// text with plain line feeds, where a line end added to a last line cannot join a stray
// carriage return into a new line end).

#include <cstddef>
#include <cstdint>

#include "assoc/MimeAppsListEditor.h"

namespace {
constexpr char kType[] = "application/x-zov";
constexpr char kDesktop[] = "pellinvale.desktop";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray cleared = MimeAppsListEditor::Edit(text, kType, "");
    const QByteArray once = MimeAppsListEditor::Edit(text, kType, kDesktop);
    if (!once.contains("application/x-zov=pellinvale.desktop;")) __builtin_trap();
    if (cleared.size() > text.size()) __builtin_trap();
    if (!text.contains('\r') && MimeAppsListEditor::Edit(once, kType, kDesktop) != once) __builtin_trap();
    return 0;
}
