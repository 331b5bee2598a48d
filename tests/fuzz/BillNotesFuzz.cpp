// The bill notes file as downloaded or shipped.
#include "core/BillNotes.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    const QList<DescriptionGroup> groups = ParseBillNotes(text);
    FUZZ_CHECK(groups.size() <= text.count(QStringLiteral("<construction")));
    return 0;
}
