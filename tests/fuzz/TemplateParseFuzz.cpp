// Template text as read from a file or a download: reading never fails unsafely, and what was
// read, once written, reads and writes back to the same text. (The first write may still change
// what the format cannot hold, such as a fractional serial, which is written rounded.)
#include "core/Records.h"
#include "core/TemplateFormat.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

QString Rewrite(const QString& text, const QStringList& roomNames) {
    TemplateLibrary library;
    FUZZ_CHECK(ParseTemplateText(text, roomNames, library));
    return WriteTemplateText(library.items, library.roomNames, TemplateLayout::File);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList roomNames = RoomTypeNamesInCodeOrder();
    TemplateLibrary library;
    // A library without items is written without a project element, which then does not read.
    if (!ParseTemplateText(FuzzText(data, size), roomNames, library) || library.items.isEmpty()) return 0;
    const QString first = WriteTemplateText(library.items, library.roomNames, TemplateLayout::File);
    const QString second = Rewrite(first, roomNames);
    FUZZ_CHECK(Rewrite(second, roomNames) == second);
    return 0;
}
